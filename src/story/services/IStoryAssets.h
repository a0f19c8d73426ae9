#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/gfx/Sprite.h"
#include "engine/routine/Routine.h"
#include "stage/background/BackgroundData.h"
#include "storytool/stage/ICharacterDefinition.h"

namespace Lanternfall {
class ItemData;
}  // namespace Lanternfall

namespace Framework {

class Node;
class Story;

// The story asset loader, as the story runner and the commands call it.
class IStoryAssets {
 public:
  virtual ~IStoryAssets() = default;
  // Loads the characters the node uses from commandIndex on (and the extra
  // names), has the stage create them, waits a frame, preloads the characters
  // of the following nodes and waits another frame.
  virtual engine::Routine LoadCharacters(Story& story, Node* currentNode, int commandIndex,
                                         std::optional<std::vector<std::string>> additionalCharacters) = 0;
  // None for an empty name or a character not loaded for the episode.
  virtual std::shared_ptr<const ICharacterDefinition> GetCharacter(const std::string& characterName) = 0;
  // Loads the location background of that name and makes it the active one.
  virtual engine::Routine LoadBackground(const std::string& backgroundName) = 0;
  // Releases the episode's loaded characters (the story is ending).
  virtual void UnloadCharacters() = 0;
  // The item table (asset "Items" of the bundle "items", loaded at start-up);
  // null when it is not there.
  virtual std::shared_ptr<const Lanternfall::ItemData> LoadItemTable() = 0;
  // The album's secret-scene location, loaded beside the story's own.
  virtual engine::Routine LoadAlbumBackground(const std::string& backgroundName) = 0;
  virtual std::shared_ptr<const BackgroundData> albumBgData() = 0;
  virtual std::shared_ptr<engine::Sprite> albumBgSprite() = 0;
  // Aligned with the data's objects; null without a list.
  virtual const std::vector<engine::Handle<engine::GameObject>>* albumBgObjects() = 0;
};

}  // namespace Framework
