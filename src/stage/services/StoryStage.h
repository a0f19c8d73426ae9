#pragma once
#include "storytool/stage/IStoryStage.h"

namespace Framework {

// The stage as the story engine reaches it: the active character manager,
// the characters by name and the background. The app installs it in the
// story's services.
class StoryStage : public IStoryStage {
 public:
  void Initialize() override;
  void ShowImmediately(const std::string& characterName, CharacterPosition position) override;
  void SetAvatarAndAdornments(const std::string& characterName,
                              const Kestrix::BaseGame::Nullable<std::string>& avatar,
                              const Kestrix::BaseGame::Nullable<Names>& adornments) override;
  void SetExpression(const std::string& characterName,
                     const Kestrix::BaseGame::Nullable<std::string>& expression) override;
  void SetZoom(const std::string& characterName, const Kestrix::BaseGame::Nullable<std::string>& zoom, float time,
               bool useAlpha, bool zoomBackground) override;
  void UpdateBlurStatus(bool blur) override;
};

}  // namespace Framework
