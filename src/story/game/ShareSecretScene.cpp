/*
 * Registers both secret scene commands and runs the sharing one, which shows the picture if
 * sharing is enabled and continues without waiting for the view. The error check compares the
 * scene name with the names listed by the active story.
 */
#include "story/game/ShareSecretScene.h"

#include <algorithm>

#include "game/shell/GlobalSettings.h"
#include "story/game/SecretSceneStart.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/services/StoryServices.h"

namespace Lanternfall {

LNF_STORY_COMMAND(Lanternfall::SecretSceneStart, Framework::Command);
LNF_STORY_COMMAND(Lanternfall::ShareSecretScene, Framework::Command);

void ShareSecretScene::OnEnter() {
  if (GlobalSettings::EnableShare) ShowForSharing();
  Continue();
}

void ShareSecretScene::ShowForSharing() {
  if (auto view = Framework::StoryServices::Current().secretSceneImageView) view->ShowForSharing(m_SecretSceneName);
}

std::string ShareSecretScene::GetError() const {
  static const char* kNoScene = "There is no secretScene";
  if (m_SecretSceneName.empty()) return kNoScene;
  // Without an active story there is no list to search, so a non-empty name goes on to the base
  // class check.
  if (const Framework::Story* story = Framework::Story::activeStory()) {
    const auto& names = story->secretSceneNames();
    if (std::find(names.begin(), names.end(), m_SecretSceneName) == names.end()) return kNoScene;
  }
  return Command::GetError();
}

}  // namespace Lanternfall
