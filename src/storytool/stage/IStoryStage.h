#pragma once
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "storytool/stage/CharacterPosition.h"

namespace Framework {

// What the story engine asks of the stage (the character manager, the
// characters and the background) outside its commands. The stage implements
// it and the app installs it at start-up.
class IStoryStage {
 public:
  using Names = std::vector<Kestrix::BaseGame::Nullable<std::string>>;
  virtual ~IStoryStage() = default;

  // Computes the slot positions; called when a story wakes.
  virtual void Initialize() = 0;
  // Registers the character in the slot at once, as the speaker.
  virtual void ShowImmediately(const std::string& characterName, CharacterPosition position) = 0;
  virtual void SetAvatarAndAdornments(const std::string& characterName,
                                      const Kestrix::BaseGame::Nullable<std::string>& avatar,
                                      const Kestrix::BaseGame::Nullable<Names>& adornments) = 0;
  virtual void SetExpression(const std::string& characterName,
                             const Kestrix::BaseGame::Nullable<std::string>& expression) = 0;
  virtual void SetZoom(const std::string& characterName, const Kestrix::BaseGame::Nullable<std::string>& zoom,
                       float time, bool useAlpha, bool zoomBackground) = 0;
  // The background's blur rule (Background.UpdateBlurStatus).
  virtual void UpdateBlurStatus(bool blur) = 0;
};

}  // namespace Framework
