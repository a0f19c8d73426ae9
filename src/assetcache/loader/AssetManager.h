/*
 * Declares a loader that keeps little state itself: what it loads sits in the shared cache, and
 * the getters look it up again at each call, so they answer null or no value before a load and
 * after an unload. The loads are routines to be awaited, while the unloads take effect at once.
 * Beyond the cache, the class holds the map of common objects and the character name lists that
 * decide what is skipped. Loads and unloads go in pairs, since the cache keeps a bundle referenced
 * until its keys are released.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/routine/Routine.h"
#include "foundation/util/singletons/Singleton.h"
#include "stage/background/BackgroundData.h"
#include "stage/characters/CharacterData.h"
#include "story/graph/StoryAssetsInfo.h"

namespace Framework {
class Node;
class Story;
}  // namespace Framework

namespace Lanternfall {

class EpisodeInfo;

// Knows which bundles and keys an episode's assets live under and loads and
// releases them through the keyed cache: the story object and asset list, the
// mini-game cards, the album's secret scenes, the characters of the nodes and
// the location backgrounds with their objects (the story's and the album's).
// When it wakes it installs the lookups the stage and the story read.
class AssetManager : public Framework::Utils::Singleton<AssetManager> {
 public:
  // The story's and the album's keys differ, so one location of each kind can be held at the same
  // time.
  static constexpr const char* ACTIVE_BG_DATA = "ActiveBgData";
  static constexpr const char* ACTIVE_BG_TEXTURE_DATA = "ActiveBgSpriteData";
  // A prefix and not a whole key: the object's name is joined to it with an underscore.
  static constexpr const char* ACTIVE_BG_OBJECT_DATA = "ActiveBgObjectData";
  static constexpr const char* ALBUM_BG_DATA = "AlbumBgData";
  static constexpr const char* ALBUM_BG_TEXTURE_DATA = "AlbumBgSpriteData";
  static constexpr const char* ALBUM_BG_OBJECT_DATA = "AlbumBgObjectData";
  static constexpr const char* ACTIVE_STORY_INFO = "ActiveStoryInfo";
  static constexpr const char* ACTIVE_STORY_OBJECT = "ActiveStoryObject";
  static constexpr const char* COMMON_OBJECTS_BUNDLE = "common_objects";
  static constexpr const char* MINIGAME_BUNDLE = "minigame";
  static constexpr const char* SECRETSCENE_BUNDLE = "secretscene";
  static constexpr const char* EmptyBackgroundMessage = "You are trying to load a background with an empty name";

  using ObjectList = std::vector<engine::Handle<engine::GameObject>>;

  // Backgrounds.
  engine::Routine LoadBackground(std::string backgroundName);
  engine::Routine LoadAlbumBackground(std::string backgroundName);
  // Releases the story's location; harmless to call when none is loaded.
  void UnloadBackground();
  std::shared_ptr<Framework::BackgroundData> activeBgData() const;
  std::shared_ptr<Framework::BackgroundData> albumBgData() const;
  std::shared_ptr<engine::Sprite> activeBgSprite() const;
  std::shared_ptr<engine::Sprite> albumBgSprite() const;
  // No value without a loaded location, an empty list for a location without objects.
  std::optional<ObjectList> activeBgObjects() const;
  std::optional<ObjectList> albumBgObjects() const;
  // To be awaited before the first background load, so that common objects are recognised and not
  // loaded a second time.
  engine::Routine LoadBackgroundObjectCommon();
  // Used by the background load for both prefixes; the matching UnloadBgos needs the same data and
  // prefix.
  engine::Routine LoadBgos(std::shared_ptr<Framework::BackgroundData> data, std::string objectPrefix);
  void UnloadBgos(const std::shared_ptr<Framework::BackgroundData>& data, const std::string& objectPrefix);
  std::optional<ObjectList> GetBackgroundObject(const std::shared_ptr<Framework::BackgroundData>& data,
                                                const std::string& objectPrefix) const;
  // Gives null for a null texture, so the sprite getters can pass on a missing one unchecked.
  static std::shared_ptr<engine::Sprite> CreateSprite(const std::shared_ptr<engine::Texture>& texture);
  const std::map<std::string, engine::Handle<engine::GameObject>>& bgosCommon() const { return m_BgosCommon; }

  // Characters.
  engine::Routine LoadCharacters(Framework::Story* story, Framework::Node* currentNode, int commandIndex,
                                 std::optional<std::vector<std::string>> additionalCharacters);
  // Reads commands from commandIndex on and returns each named character once, in order of first
  // mention.
  static std::vector<std::string> FindNodeCharacterDependencies(const Framework::Node* node, int commandIndex);
  // Does nothing for a name already loaded. A failure is logged and leaves the name out of
  // loadedCharacterNames().
  engine::Routine LoadCharacter(std::string name);
  void UnloadCharacters();
  // Takes one character off the stage and out of the cache, but leaves the list of loaded names to
  // UnloadCharacters.
  void UnloadCharacter(const std::string& name);
  std::shared_ptr<Framework::CharacterData> GetCharacter(const std::string& name) const;
  std::vector<std::shared_ptr<Framework::CharacterData>> loadedCharacters() const;
  // A reference to the live list: loading and unloading characters change it, so copy it before
  // waiting.
  const std::vector<std::string>& loadedCharacterNames() const { return m_LoadedCharacterNames; }

  // Mini-game cards and secret scenes, named by the configuration.
  static std::vector<std::string> GetMiniGameAssetNames();
  engine::Routine LoadMiniGame();
  // Reads the ids from the configuration again, so call it before the configuration changes.
  void UnloadMiniGame();
  static std::vector<std::string> GetSecretSceneAssetNames();
  engine::Routine LoadSecretScene();
  void UnloadSecretScene();

  // The episode's asset list and story object.
  engine::Routine LoadStoryAssetInfo(EpisodeInfo& episode);
  void UnloadStoryAssetInfo();
  std::shared_ptr<Framework::StoryAssetsInfo> activeStoryInfo() const;
  engine::Routine LoadStoryObject(EpisodeInfo& episode);
  void UnloadStoryObject();
  engine::Handle<engine::GameObject> activeStoryObject() const;

  // Installs the lookups of the stage and the story's loader interface.
  void InstallServices();

 protected:
  // The stage and story lookups are installed as soon as the manager wakes, ahead of any load.
  void OnAwake() override { InstallServices(); }

 private:
  // The shared path of both background loads; the keys passed in tell them apart.
  engine::Routine LoadBackgroundRoutine(std::string locationName, std::string dataKey, std::string textureKey,
                                        std::string objectPrefix);
  void UnloadBackground(const std::shared_ptr<Framework::BackgroundData>& data, const std::string& dataKey,
                        const std::string& textureKey, const std::string& objectPrefix);
  engine::Routine LoadCharactersRoutine(Framework::Node* currentNode, int commandIndex,
                                        std::optional<std::vector<std::string>> additionalCharacters);
  engine::Routine LoadCharacterRoutine(std::string name);

  // Keyed by object name and filled by LoadBackgroundObjectCommon. Unloading a background leaves
  // the entries in place.
  std::map<std::string, engine::Handle<engine::GameObject>> m_BgosCommon;
  // In load order, and holding only names whose definition was found in the cache.
  std::vector<std::string> m_LoadedCharacterNames;
  // Rebuilt at the start of each LoadCharacters run, with the caller's additional names at the
  // end.
  std::vector<std::string> m_CurrentNodeCharacterNames;
  // Characters of the directly following nodes; may repeat names of the current list, which
  // LoadCharacter then skips.
  std::vector<std::string> m_NextNodeCharacterNames;
};

}  // namespace Lanternfall
