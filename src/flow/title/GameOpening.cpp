/*
 * Runs the title screen from start-up to the tap that opens the story. Awake subscribes to the
 * flow hub; Run then starts the loading bar, fetches the server address and has the hub start or
 * restart the game. The hub's login callback leads to DoOnLoadPlayerOKAsync, which records the
 * episode, sets up the platform services and ends in FinishLoading. Taps are accepted once the bar
 * is full, and a tap loads the recorded episode after a delay. The two bar routines share the
 * loading timestamps, so StartLoading has to come before FinishLoading.
 */
#include "flow/title/GameOpening.h"

#include <algorithm>
#include <exception>

#include "audio/game/GameAudioManager.h"
#include "clientsdk/service/ClientService.h"
#include "clientsdk/service/RemoteServiceDataContext.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/json/JsonValue.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "flow/hub/FlowManager.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "foundation/util/device/GameInfo.h"
#include "foundation/util/routines/TaskExtensions.h"
#include "game/config/EarlybirdConfig.h"
#include "game/config/EpisodeConfig.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/facade/DataCenter.h"
#include "game/facade/RemoteManager.h"
#include "game/replayactions/story/OpenEarlybird.h"
#include "game/shell/Player.h"
#include "localization/manager/LocalizationManager.h"
#include "platform/analytics/ClientTrackerExtensions.h"
#include "platform/analytics/trackers/FirstLoginTrackerContent.h"
#include "platform/analytics/trackers/GameStartTrackerContent.h"
#include "platform/analytics/Pollex.h"
#include "platform/analytics/PollexLocal.h"
#include "platform/purchase/AdsManager.h"
#include "platform/purchase/IAP.h"
#include "platform/services/Reachability.h"
#include "platform/services/VantServicesUtility.h"
#include "platform/social/DeepLinkManager.h"
#include "platform/social/MyReferralCode.h"
#include "platform/social/SocialBind.h"
#include "platform/social/SocialManager.h"
#include "ui/dialogs/UIAlertView.h"
#include "ui/dialogs/UIConfirmView.h"

namespace Lanternfall {

namespace {

std::string Localized(const char* id) { return Framework::LocalizationManager::GetLocalizedString(std::string(id)).value_or(""); }

// The clamp holds the result at the end value when a frame overshoots: Lerp(0, 0.95, 1.3) gives
// 0.95.
float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

// Waits for a platform task; its error is logged and the set-up goes on, so a
// failed referral code or bind never leaves the title without a way to play.
template <class T>
engine::Routine AwaitLogged(std::shared_future<T> task, const char* what) {
  try {
    co_await Framework::Utils::TaskExtensions::AsRoutine(std::move(task));
  } catch (const std::exception& error) {
    engine::Log::Error(std::string(what) + " failed: " + error.what());
  }
}

}  // namespace

void GameOpening::Awake() {
  SetTapsAccepted(false);
  if (engine::GameObject* h = hint.Get()) h->SetActive(false);
  if (engine::GameObject* l = loading.Get()) l->SetActive(true);
  hub_ = FlowManager::Instance();
  // The callback holds a handle instead of a bare pointer and looks the view up when it fires, so
  // a call after the view is gone does nothing.
  startGameToken_ = hub_->StartGameCallBack.Add([self = engine::Handle<GameOpening>(this)] {
    if (GameOpening* view = self.Get()) view->OnLoadPlayerOKAsync();
  });
  subscribedStart_ = true;
  UI::UIConfirmView::SetDefaultText(Localized("SYSTEM_CANCEL"), Localized("SYSTEM_OK"));
  UI::UIAlertView::SetDefaultText(Localized("SYSTEM_OK"));
}

void GameOpening::Start() { StartRoutine(Run()); }

void GameOpening::OnDestroy() { Unsubscribe(); }

// The flags, not the token values, tell whether a subscription exists. Clearing them makes a
// second call harmless, and the hub is checked because it may be gone before the view.
void GameOpening::Unsubscribe() {
  FlowManager* hub = hub_.Get();
  if (subscribedStart_ && hub) hub->StartGameCallBack.Remove(startGameToken_);
  if (subscribedNetwork_ && hub) hub->onNetworkError.Remove(networkErrorToken_);
  subscribedStart_ = subscribedNetwork_ = false;
}

engine::Routine GameOpening::Run() {
  StartLoading();
  std::shared_ptr<ClientService::Task> address = ClientService::Initialize();
  co_await address;
  FlowManager* hub = FlowManager::Instance();
  hub->GameServerAddress = address->Value();
  hub->MainVersion = Framework::Utils::GameInfo::Version();
  hub->BuildId = Framework::Utils::GameInfo::Build();
  hub->PatchId = std::nullopt;
  // The flag keeps a second pass through here from adding another handler and losing the first
  // one's token.
  if (!subscribedNetwork_) {
    networkErrorToken_ = hub->onNetworkError.Add([self = engine::Handle<GameOpening>(this)](std::function<void()> retry) {
      if (GameOpening* view = self.Get()) view->OnNetworkError(std::move(retry));
    });
    subscribedNetwork_ = true;
  }
  // The first start of the hub goes through StartGame; a later title has to wait until a start
  // already under way has ended, then restarts. The hub is looked up again after the wait rather
  // than kept across it.
  if (!hub->startedOnce) {
    hub->StartGame();
    co_return;
  }
  co_await engine::WaitWhile([] { return FlowManager::Instance()->IsStartingGame; });
  if (Player::Instance()->isLoaded()) {
    engine::Log::Error("can not go here!");
    co_return;
  }
  FlowManager::Instance()->RestartGame();
}

void GameOpening::OnLoadPlayerOKAsync() { StartRoutine(DoOnLoadPlayerOKAsync()); }

// Runs after each login. The episode is recorded first, as a later tap loads it from
// m_EpisodeInfo; without progression data, season and episode fall back to 0.
engine::Routine GameOpening::DoOnLoadPlayerOKAsync() {
  auto& data = Data::DataCenter::Instance();
  auto progression = data.PlayerProgression();
  auto current = data.GetCurEpisode();
  const int season = progression ? progression->currentSeason() : 0;
  const int episode = progression ? progression->currentEpisode() : 0;
  m_EpisodeInfo = std::make_shared<EpisodeInfo>(current ? current->title : Kestrix::BaseGame::Nullable<std::string>(),
                                                season, episode, std::string(), std::nullopt, std::string());

  const std::string deviceId = engine::DeviceInfo::deviceId();
  // The id stays out of the log, as the remote service keeps it out of its own.
  engine::Log::Info("Device Id <redacted>");
  Platform::AdsManager::Instance()->Initialize(deviceId);
  Platform::IAP::Instance()->Initialize(std::nullopt, std::nullopt);

  // The referral code is awaited before the deep links are initialized because they are given its
  // value. A failure is only logged, so the steps below still run.
  co_await AwaitLogged(Platform::MyReferralCode::InitReferralCode(), "InitReferralCode");
  Platform::DeepLinkManager::Initialize(Platform::SocialManager::Instance().CurrentSocialData().shareBaseUrl,
                                        Platform::MyReferralCode::ReferralCode());
  co_await AwaitLogged(Platform::SocialBind::Instance()->AutoBind(false), "AutoBind");

  // The swap from loading label to hint waits for the bar to fill, so no tap can arrive while the
  // set-up is still running.
  FinishLoading([self = engine::Handle<GameOpening>(this)] {
    GameOpening* view = self.Get();
    if (!view) return;
    view->SetTapsAccepted(true);
    if (engine::GameObject* l = view->loading.Get()) l->SetActive(false);
    if (engine::GameObject* h = view->hint.Get()) h->SetActive(true);
  });
}

void GameOpening::OnNetworkError(std::function<void()> retryAction) {
  (void)retryAction;
  FlowManager::Instance()->GoHome(1);
}

// Handles one tap; later ones are ignored until Reset clears isClicked_. An exception from the
// replay action is logged and does not keep the episode from loading.
void GameOpening::OnPlayButtonClicked() {
  if (isClicked_) return;
  auto& data = Data::DataCenter::Instance();
  auto earlybird = data.EarlybirdConfig();
  Kestrix::BaseGame::Nullable<std::string> earlybirdId;
  if (earlybird && earlybird->bundle) earlybirdId = earlybird->bundle->earlybirdId;
  try {
    RemoteManager::Instance()->RunReplayAction(std::make_shared<LnF::ReplayActions::OpenEarlybird>(earlybirdId), true);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("OpenEarlybird: ") + error.what());
  }
  TryToSendFirstLogin();
  Platform::Pollex::Instance().SendEventStartGame();
  StartRoutine(PlayButtonClicked());
  isClicked_ = true;
  auto gameStart = std::make_shared<Platform::GameStartTrackerContent>();
  gameStart->step = 1;
  Platform::ClientTrackerExtensions::Send(std::move(gameStart));
}

// The delay defaults to 5 seconds. Audio stops just before the episode loads, so the title's sound
// lasts through the wait.
engine::Routine GameOpening::PlayButtonClicked() {
  co_await engine::WaitForSeconds(PlayButtonDuration);
  GameAudioManager::Instance()->StopAll();
  if (m_EpisodeInfo) FlowManager::Instance()->LoadEpisode(*m_EpisodeInfo);
}

// Sends the first-login tracker once per profile on this device, using a preference as the marker:
// profile "42" gives the key "fl_42". The callback captures the key by value because it may run
// after this method has returned.
void GameOpening::TryToSendFirstLogin() {
  RemoteManager* remote = RemoteManager::Instance();
  auto* context = remote ? remote->DataContext() : nullptr;
  const std::string profileId = context ? context->ProfileId.value_or("") : "";
  const std::string key = FirstLoginKeyPrefix + profileId;
  if (engine::PlayerPrefs::HasKey(key)) return;
  Platform::AdvertisingIdentifier::Request([key](const std::string& identifier, bool trackingEnabled, const std::string& error) {
    (void)trackingEnabled;
    // No marker is written on an error, so the next accepted tap asks again.
    if (!error.empty()) return;
    auto firstLogin = std::make_shared<Platform::FirstLoginTrackerContent>();
    firstLogin->acqMarketingId = identifier;
    Platform::ClientTrackerExtensions::Send(std::move(firstLogin));
    engine::Log::Info("send first login tracker acq:" + identifier);
    engine::PlayerPrefs::SetString(key, identifier);
    engine::PlayerPrefs::Save();
  });
}

// Any earlier bar routine is stopped first, or two of them would move the same slider.
void GameOpening::StartLoading() {
  StopRoutine(startLoading);
  loadingStartTime = engine::Time::time();
  startLoading = StartRoutine(DoStartLoading());
}

// Moves the bar towards a point short of full, at a pace taken from the last start. With 10
// seconds stored, it aims for 0.95 over 12 seconds and stands near 0.79 when the 10 seconds are
// up. With nothing stored, it aims for 0.9 over the default 20 seconds.
engine::Routine GameOpening::DoStartLoading() {
  float time = engine::PlayerPrefs::GetFloat(LastLoadingTime, 0.0f);
  float target = 0;
  if (time == 0.0f) {
    target = firstTimeloadingWaittingPoint;
    time = defaultLoadingTime;
  } else {
    target = loadingWaittingPoint;
    time *= 1.2f;
  }
  SetLoadingBarActive(true);
  float t = 0;
  do {
    if (engine::Slider* bar = loadingBar.Get()) bar->SetValue(Lerp(0, target, t / time));
    // DoFinishLoading reads this to count the time passed since the bar last moved.
    loadingUpdateTime = engine::Time::time();
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime();
  } while (t < time);
}

// Stops the paced routine so that it cannot pull the bar back during the final fill. The time
// stored for the next start ends here and leaves that fill out.
void GameOpening::FinishLoading(std::function<void()> callback) {
  StopRoutine(startLoading);
  engine::PlayerPrefs::SetFloat(LastLoadingTime, static_cast<float>(engine::Time::time() - loadingStartTime));
  engine::PlayerPrefs::Save();
  StartRoutine(DoFinishLoading(std::move(callback)));
}

engine::Routine GameOpening::DoFinishLoading(std::function<void()> callback) {
  const float start = loadingBar ? loadingBar->value() : 0.0f;
  const float duration = (1.0f - start) * finishLoadingLerpTimeMax;
  float t = static_cast<float>(engine::Time::time() - loadingUpdateTime);
  while (t < duration) {
    if (engine::Slider* bar = loadingBar.Get()) bar->SetValue(Lerp(start, 1, t / duration));
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime();
  }
  if (engine::Slider* bar = loadingBar.Get()) bar->SetValue(1);
  SetLoadingBarActive(false);
  if (callback) callback();
}

// Shows or hides the bar and reports the loading time, even when there is no slider. The call with
// true has to come first, as it sets the start time the other call subtracts: 3.0 to 15.5 reports
// 12.5 seconds. Unlike the stored preference, this duration includes the final fill.
void GameOpening::SetLoadingBarActive(bool active) {
  if (engine::Slider* bar = loadingBar.Get()) bar->gameObject()->SetActive(active);
  auto& keeper = Platform::VantServicesUtility::Instance();
  auto data = engine::json::JsonValue::MakeObject();
  data.Set("connecttype", GetInternetReachabilityString());
  if (active) {
    loadingBarActiveStartTime = engine::Time::time();
    keeper.SendEventCustom("loadingtimestart", std::move(data));
    return;
  }
  const float duration = static_cast<float>(engine::Time::time() - loadingBarActiveStartTime);
  data.Set("duration", duration);
  keeper.SendEventCustom("loadingtimesfinish", std::move(data));
  auto local = engine::json::JsonValue::MakeObject();
  local.Set("loadingBarActiveTime", duration);
  Platform::PollexLocal::Instance().SendEvent("Loading", std::move(local));
}

std::string GameOpening::GetInternetReachabilityString() {
  switch (Platform::Reachability::Current()) {
    case Platform::Reachability::Kind::Carrier:
      return "Carrier";
    case Platform::Reachability::Kind::LocalArea:
      return "Wifi";
    default:
      return "Default";
  }
}

// The routines are stopped before StartLoading, which would otherwise lose its own. This also
// cancels a pending PlayButtonClicked, so an old tap cannot load an episode. The hub subscriptions
// stay, and the next login callback finishes the new loading bar.
void GameOpening::Reset() {
  StopAllRoutines();
  isClicked_ = false;
  SetTapsAccepted(false);
  if (engine::GameObject* h = hint.Get()) h->SetActive(false);
  if (engine::GameObject* l = loading.Get()) l->SetActive(true);
  StartLoading();
}

// Works through the raycast target, so the button on the same object gets no taps while this is
// off.
void GameOpening::SetTapsAccepted(bool accepted) {
  if (engine::Graphic* target = graphic.Get()) target->SetRaycastTarget(accepted);
}

}  // namespace Lanternfall
