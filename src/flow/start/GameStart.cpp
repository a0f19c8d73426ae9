/*
 * Carries the game from launch to its title: registers the start-up scenes, then lets one
 * coroutine play the logo, prepare resources, start the services and load the title. Launch
 * registers and requests the scene, and the component built into that scene starts the coroutine.
 * Each co_await holds back everything below it, so the notification settings are asked for only
 * once the base-resource step has ended, and the title is loaded only once the flow hub is
 * initialized.
 */
#include "flow/start/GameStart.h"

#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Log.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "flow/hub/FlowManager.h"
#include "flow/start/NotificationConfigReader.h"
#include "flow/start/StartScenes.h"
#include "foundation/util/device/NotificationManager.h"
#include "game/message/CommonMessageHandler.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "platform/kits/AppEventsKitStandIn.h"
#include "platform/analytics/Pollex.h"
#include "resources/game/GameReourceExtensions.h"
#include "resources/game/GameResource.h"
#include "ui/backkey/AndroidQuit.h"
#include "ui/toolkit/SafeArea.h"

namespace Lanternfall {

namespace {

struct SafeAreaRow {
  const char* model;
  int id;
  engine::Vector4 indent;
  engine::Vector2 baseResolution;
};

// The devices with a notch or rounded corners: id 0 keeps clear of the sides,
// id 1 of the bottom edge.
constexpr SafeAreaRow kSafeAreas[] = {
    {"iPhoneX", 0, {48, 48, 0, 0}, {2436, 1125}},     {"iPhoneXR", 0, {48, 48, 0, 0}, {1792, 828}},
    {"iPhoneXS", 0, {48, 48, 0, 0}, {2436, 1125}},    {"iPhoneXSMax", 0, {48, 48, 0, 0}, {2688, 1242}},
    {"iPhoneX", 1, {0, 0, 0, 20}, {2436, 1125}},      {"iPhoneXR", 1, {0, 0, 0, 20}, {1792, 828}},
    {"iPhoneXS", 1, {0, 0, 0, 20}, {2436, 1125}},     {"iPhoneXSMax", 1, {0, 0, 0, 20}, {2688, 1242}},
};

}  // namespace

void GameStart::Launch(std::shared_ptr<engine::net::IHttpClient> http) {
  // Registration comes first because LoadScene finds the scene by its name.
  StartScenes::Register(std::move(http));
  engine::SceneManager::LoadScene(StartScene);
}

void GameStart::Start() { StartRoutine(Run()); }

engine::Routine GameStart::Run() {
  engine::Log::SetEnabled(false);
  for (const SafeAreaRow& row : kSafeAreas) UI::SafeArea::Add(row.model, row.id, row.indent, row.baseResolution);
  if (UI::LogoPlayer* logo = logoPlayer.Get()) logo->Play();
  co_await engine::WaitWhile([this] {
    // The handle is read again at each check, so a missing or destroyed logo counts as finished
    // instead of stopping the start for good.
    UI::LogoPlayer* logo = logoPlayer.Get();
    return logo && !logo->IsCompleted();
  });

  UI::AndroidQuit::TurnOn();
  // Taken before the loads, so that their duration counts towards the least time after the logo.
  const double logoEnd = engine::Time::realtimeSinceStartup();
  // No screen sleep to keep off here: a desktop window does not dim.
  GameResource* resource = GameResource::Instance();
  co_await GameReourceExtensions::TryInitializeBaseRes(resource, false);

  std::function<void(engine::AssetPtr<engine::SettingsAsset>)> onNotifications =
      [](engine::AssetPtr<engine::SettingsAsset> settings) {
        // Null settings leave the notifications unset and let the start go on.
        if (settings) Framework::Utils::NotificationManager::Run(NotificationConfigReader::Read(*settings));
      };
  co_await resource->LoadAsset<engine::SettingsAsset>("gameconfig", "NotificationConfig", onNotifications);

  Platform::AppEventsKitStandIn::Init();
  const auto& global = GameGlobalConfigManager::Instance().CurrentConfig();
  const auto pollexId = global && global->androidConfig ? global->androidConfig->PollexId.value_or("") : "";
  Platform::Pollex::Instance().Initialize(pollexId);
  CommonMessageHandler::Start();

  co_await engine::WaitUntil([] { return FlowManager::Instance()->isInitialized(); });
  // With waittingTime at 2, loads that took 1.5 s leave 0.5 s to wait; loads that took 3 s give -1
  // and the title follows at once.
  const double remaining = waittingTime + logoEnd - engine::Time::realtimeSinceStartup();
  if (remaining > 0) co_await engine::WaitForSeconds(remaining);
  auto load = engine::SceneManager::LoadSceneAsync(FlowManager::GameOpeningScene, engine::LoadSceneMode::Single);
  if (load) co_await load;
}

}  // namespace Lanternfall
