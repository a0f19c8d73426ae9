#pragma once
// The process-wide state a game run leaves behind (the facades' and the
// story's services, loaded bundles, the installed settings), put back to a
// fresh start, so a run in a test binary that ran others starts as a new
// process does. Every test binary that runs the game resets through this one
// list: a new process-wide state is added here.
#include "audio/playlist/AudioPlayListCollection.h"
#include "engine/io/PlayerPrefs.h"
#include "game/facade/DataCenter.h"
#include "game/facade/FacadeServices.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "game/shell/Player.h"
#include "localization/manager/LocalizationManager.h"
#include "platform/analytics/PollexLocal.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/game/GameReourceExtensions.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/services/StoryServices.h"
#include "story/text/DialogInput.h"
#include "ui/toolkit/UISpriteManager.h"

namespace flow_test {

inline void ResetProcessState() {
  Vantorel::Kelt::ResourceManagement::AssetBundleManager::ResetState();
  Lanternfall::GameReourceExtensions::isInited = false;
  Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(nullptr);
  Lanternfall::Data::DataCenter::DeleteInstance();
  Lanternfall::Data::FacadeServices::Reset();
  Framework::StoryServices::Reset();
  Framework::LocalizationManager::Reset();
  Lanternfall::Platform::PollexLocal::DeleteInstance();
  Lanternfall::Player::SetHost(nullptr);
  Vantorel::Audio::AudioPlayListCollection::SetCurrent(nullptr);
  Framework::Story::OnSceneLoaded();
  while (Framework::DialogInput::GetInputCount() > 0) Framework::DialogInput::EnableInput();
  // Its atlases hold sprites of the bundles just dropped.
  Lanternfall::UI::UISpriteManager::DeleteInstance();
}

}  // namespace flow_test
