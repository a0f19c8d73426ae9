#pragma once
// The fixture of the screens that read the player: a logged-in new player of
// the local game server in-process, the shipped tables (English, French)
// with the given test texts, and the player shell over the session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../../game/tests/LoopbackGameSession.h"
#include "RecordingShellHost.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/testing/UIFactory.h"
#include "game/shell/Player.h"
#include "localization/manager/LocalizationManager.h"
#include "storytool/settings/FablerSettings.h"
#include "ui/core/UIEventTrigger.h"

namespace UiTest {

class SessionScreenTest : public ::testing::Test {
 protected:
  // Rows "KEY|en|fr" added to the tables.
  explicit SessionScreenTest(std::string texts) : texts_(std::move(texts)) {}

  void SetUp() override {
    engine::Log::SetEnabled(getenv("DIALOG_LOG") != nullptr);
    ASSERT_NO_FATAL_FAILURE(session.Login());
    // The tables and the story tool's settings live beside the content.
    engine::DataFolders::SetReadOnlyData(LNF_SOURCE_DIR);
    Framework::FablerSettings::Unload();
    Framework::LocalizationManager::Reset();
    engine::PlayerPrefs::SetString("lang", "en");
    Framework::LocalizationManager::Init();
    Framework::LocalizationManager::LoadAdditionalLoacalizationString("ScreenTexts", "KEY|en|fr\n" + texts_);
    host->world = [this] { return session.remote->DataContext()->GameWorld; };
    Lanternfall::Player::SetHost(host);
    canvas = engine::UIFactory::CreateCanvas("Screen")->transform();
  }
  void TearDown() override {
    Lanternfall::Player::SetHost(nullptr);
    Framework::LocalizationManager::Reset();
    Framework::FablerSettings::Unload();
    engine::Log::SetEnabled(true);
  }
  void UntilIdle() { ASSERT_TRUE(session.FramesUntil([this] { return session.Idle(); })); }
  // A view's object under the canvas, with the trigger entries its scene
  // sets up: opening activates it, closing deactivates it.
  engine::GameObject* ViewRoot(const std::string& name, Lanternfall::UI::UIEventTrigger*& trigger) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->transform()->SetParent(canvas, false);
    trigger = root->AddComponent<Lanternfall::UI::UIEventTrigger>();
    trigger->AddEntry(Lanternfall::UI::UIEventTriggerType::Open)
        .AddPersistentListener(root, "SetActive", &engine::GameObject::SetActive, true);
    trigger->AddEntry(Lanternfall::UI::UIEventTriggerType::Close)
        .AddPersistentListener(root, "SetActive", &engine::GameObject::SetActive, false);
    return root;
  }

  facade_test::GameSession session;
  std::shared_ptr<RecordingShellHost> host = std::make_shared<RecordingShellHost>();
  engine::Transform* canvas = nullptr;

 private:
  std::string texts_;
};

}  // namespace UiTest
