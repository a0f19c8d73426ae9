/*
 * Fills the service slots of the story, the facades, the client SDK, the player shell and the
 * screens with small adapters that forward to the hub or to the game's singletons. Install puts
 * them in place, and Uninstall takes out the ones that lead back to a given hub. The adapters that
 * need the hub hold it by handle, so a slot may outlive it and its calls then do nothing. One flow
 * adapter, one audio adapter and one error alert are shared between slots, and Uninstall relies on
 * the shared flow to tell whose installation is current.
 */
#include "flow/hub/FlowServices.h"

#include <string>

#include "assetcache/loader/AssetManager.h"
#include "audio/game/GameAudioManager.h"
#include "clientsdk/service/ClientService.h"
#include "clientsdk/service/IClientServiceEnvironment.h"
#include "engine/core/GameObject.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "flow/hub/FlowManager.h"
#include "flow/hub/HubScreenFlow.h"
#include "game/facade/DataCenter.h"
#include "game/facade/DeviceIdHelper.h"
#include "game/facade/FacadeServices.h"
#include "platform/analytics/TrackerServices.h"
#include "platform/purchase/MiniGamePlatformServices.h"
#include "platform/social/share/AlbumSharePlatformServices.h"
#include "game/facade/IAudioView.h"
#include "game/facade/IGameFlow.h"
#include "game/facade/IPlatformServices.h"
#include "game/facade/RemoteManager.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "game/shell/IPlayerShellHost.h"
#include "game/shell/Player.h"
#include "localization/manager/LocalizationManager.h"
#include "platform/analytics/Pollex.h"
#include "platform/services/vantservices/PlatformHelper.h"
#include "platform/shop/StoryIAPItem.h"
#include "platform/shop/StoryShopView.h"
#include "stage/services/StageView.h"
#include "stage/services/StoryStage.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/services/StoryServices.h"
#include "story/text/DialogBoxTemplates.h"
#include "ui/controls/ServerSettings.h"
#include "ui/errors/ErrorHandler.h"
#include "ui/names/StoryNameEntryView.h"
#include "ui/overlays/UILoadingOverlay.h"
#include "ui/popups/PopUpViews.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/screens/StoryEndEpisodeView.h"
#include "ui/screens/StoryPauseButton.h"
#include "ui/secretscene/StorySecretSceneView.h"
#include "ui/secretscene/StorySecretSceneImageView.h"
#include "ui/templates/NameTemplates.h"

namespace Lanternfall {

namespace {

// Every seam reaches the hub through a weak handle: a destroyed hub answers nothing.
class HubFlow final : public Framework::IStoryFlow, public Data::IGameFlow {
 public:
  explicit HubFlow(FlowManager& hub) : hub(&hub) {}
  void GoHome(float delay) override {
    if (hub) hub->GoHome(delay);
  }
  void ReloadGame() override {
    if (hub) hub->ReloadGame();
  }
  void LoadEpisode(const EpisodeInfo& episode) override {
    if (hub) hub->LoadEpisode(episode);
  }
  // Uninstall compares this with the hub being removed, to tell whether that hub is still the
  // installed one.
  engine::Handle<FlowManager> hub;
};

// Holds no state, so one object can serve the story and the facades together.
class GameAudio final : public Framework::IStoryAudio, public Data::IAudioView {
 public:
  void PlayBGM(const std::string& eventName, float fadeInTime) override {
    GameAudioManager::Instance()->PlayBGM(eventName, fadeInTime);
  }
  void StopBGM(const std::string& eventName, float fadeOutTime) override {
    GameAudioManager::Instance()->StopBGM(eventName, fadeOutTime);
  }
  // The names are copied one by one because the interface's list holds nullable strings; each
  // entry made here has a value, and with no music playing the list is empty.
  std::vector<Kestrix::BaseGame::Nullable<std::string>> PlayingBGMList() const override {
    std::vector<Kestrix::BaseGame::Nullable<std::string>> names;
    for (const auto& name : GameAudioManager::Instance()->PlayingBGMList()) names.emplace_back(name);
    return names;
  }
};

class LanguageSource final : public Data::ILanguageSource {
 public:
  std::string currentLanguage() const override { return Framework::LocalizationManager::currentLanguage(); }
};

// No browser to open yet; the device id is the services library's.
class PlatformStandIn final : public Data::IPlatformServices {
 public:
  void OpenURL(const std::string& url) override { engine::Log::Warning("OpenURL: no browser on this device: " + url); }
  std::string ServicesDeviceId() override { return VantServices::PlatformHelper::getDeviceId()->getUtf8(); }
};

// Every saved story step goes to the analytics facade as a chapter game mode.
class ChapterAnalytics final : public Framework::IChapterAnalytics {
 public:
  void SendEventGameModeChapter(int chapter, int scene, int phrase) override {
    Platform::Pollex::Instance().SendEventGameModeChapter(chapter, scene, phrase);
  }
};

// Each answer is looked up when asked for and nothing is kept here, so a changed configuration or
// offline setting shows in the next call.
class ServerAddressEnvironment final : public Kestrix::ClientSDK::IClientServiceEnvironment {
 public:
  // An empty string stands both for a configuration that is not loaded and for one without a host
  // address.
  std::string HostUrl() override {
    const auto& config = GameGlobalConfigManager::Instance().CurrentConfig();
    return config && config->hostUrl ? *config->hostUrl : std::string();
  }
  std::string DeviceId() override { return DeviceIdHelper::GetDeviceId(); }
  Kestrix::BaseGame::DevicePlatform DevicePlatform() override { return DeviceIdHelper::GetDevicePlatform(); }
  std::string GameMainVersion() override { return engine::DeviceInfo::appVersion(); }
  std::string GameBuildId() override { return std::to_string(engine::DeviceInfo::appVersionCode()); }
  bool IsOffline() override { return UI::ServerSettings::IsOffline(); }
};

// Questions about data and assets are answered from the singletons, with or without a hub; only
// LoadEpisode and GoHome need it and do nothing once it is gone.
class PlayerHost final : public IPlayerShellHost {
 public:
  explicit PlayerHost(FlowManager& hub) : hub(&hub) {}
  // Null while there is no data context, so callers must check the result.
  std::shared_ptr<Kestrix::BaseGame::GameWorld> GameWorld() override {
    auto* context = RemoteManager::Instance()->DataContext();
    return context ? context->GameWorld : nullptr;
  }
  void DeleteDataCenter() override { Data::DataCenter::DeleteInstance(); }
  std::shared_ptr<LnF::Game::Config::StoryConfig> StoryConfig() override {
    return Data::DataCenter::Instance().StoryConfig();
  }
  // A running story decides before the saved progress does. With a story of season 2 active and
  // progress at season 3 the answer is 2; with no story it is 3; with neither it is 1.
  int32_t ActiveStorySeason() override {
    if (Framework::Story* story = Framework::Story::activeStory()) return story->season();
    auto progression = Data::DataCenter::Instance().PlayerProgression();
    return progression ? progression->currentSeason() : 1;
  }
  void UnloadEpisodeStage() override {
    AssetManager* assets = AssetManager::Instance();
    assets->UnloadCharacters();
    assets->UnloadBackground();
    GameAudioManager::Instance()->StopAll();
  }
  void LoadEpisode(const std::shared_ptr<EpisodeInfo>& episode) override {
    if (hub) hub->LoadEpisode(episode);
  }
  void GoHome(float delay) override {
    if (hub) hub->GoHome(delay);
  }
  engine::Handle<FlowManager> hub;
};

// Handed to the story as its ensureEventSystem. It may be called repeatedly: a current event
// system ends the call at once, and the one made here survives scene changes, so later calls find
// it again.
void EnsureEventSystem() {
  if (engine::EventSystem::current()) return;
  engine::GameObject* object = engine::GameObject::Create("EventSystem");
  object->AddComponent<engine::EventSystem>();
  object->AddComponent<engine::StandaloneInputModule>();
  engine::Object::DontDestroyOnLoad(object);
}

// A static inside a function is built at the first call, so it does not depend on the start-up
// order of other globals. It is returned by reference so that Install can fill it.
std::shared_ptr<UI::ErrorHandler>& SharedAlert() {
  static std::shared_ptr<UI::ErrorHandler> alert;
  return alert;
}
// The flow of the latest Install; empty before the first one and after that hub's Uninstall.
std::shared_ptr<HubFlow>& SharedFlow() {
  static std::shared_ptr<HubFlow> flow;
  return flow;
}

}  // namespace

// Reads the facades' slot and not SharedAlert, so an alert put into that slot later is the one
// returned.
std::shared_ptr<Kestrix::ClientSDK::IErrorHandler> FlowServices::ErrorAlert() {
  return Data::FacadeServices::Current().errorAlert;
}

// Slots set without a test are replaced at every call, those behind an "if" only while empty. A
// second call for a new hub therefore rebinds the flow and the player's host to it, yet keeps the
// language, pop-ups and views already chosen.
void FlowServices::Install(FlowManager& hub) {
  // Made once and reused by later calls, so whoever kept the alert from an earlier call still
  // shares it.
  if (!SharedAlert()) SharedAlert() = std::make_shared<UI::ErrorHandler>();
  // The same object goes into the facades' and the story's flow slots; Uninstall recognises both
  // by it.
  SharedFlow() = std::make_shared<HubFlow>(hub);
  auto audio = std::make_shared<GameAudio>();

  auto& facades = Data::FacadeServices::Current();
  facades.errorAlert = SharedAlert();
  facades.gameFlow = SharedFlow();
  facades.stage = std::make_shared<Framework::StageView>();
  facades.audio = audio;
  if (!facades.language) facades.language = std::make_shared<LanguageSource>();
  if (!facades.platform) facades.platform = std::make_shared<PlatformStandIn>();
  Platform::TrackerServices::Install();
  Platform::MiniGamePlatformServices::Install();
  Platform::AlbumSharePlatformServices::Install();

  auto& story = Framework::StoryServices::Current();
  story.flow = SharedFlow();
  story.stage = std::make_shared<Framework::StoryStage>();
  story.audio = audio;
  if (!story.loadingOverlay) story.loadingOverlay = std::make_shared<UI::UILoadingOverlay>();
  if (!story.popUps) story.popUps = std::make_shared<UI::PopUpViews>();
  bool hasBoxes = false;
  // target gives a pointer only when the step holds a plain function of exactly this type, hence
  // the test before the comparison. Without this search, two calls of Install would leave
  // EnsureBoxes in the list twice.
  for (const auto& step : story.wakeSteps)
    if (auto* target = step.target<void (*)(Framework::Story&)>(); target && *target == &Framework::DialogBoxTemplates::EnsureBoxes)
      hasBoxes = true;
  if (!hasBoxes) story.wakeSteps.push_back(&Framework::DialogBoxTemplates::EnsureBoxes);
  story.ensureEventSystem = &EnsureEventSystem;
  if (!story.pauseView) story.pauseView = std::make_shared<UI::StoryPauseButton>();
  if (!story.endEpisodeView) story.endEpisodeView = std::make_shared<UI::StoryEndEpisodeView>();
  // A host that put its own name box or secret-scene choice in place keeps it.
  if (!story.nameEntryView) story.nameEntryView = std::make_shared<UI::StoryNameEntryView>();
  if (!story.secretSceneView) story.secretSceneView = std::make_shared<UI::StorySecretSceneView>();
  if (!story.shopView) story.shopView = std::make_shared<Platform::StoryShopView>();
  if (!story.iapItem) story.iapItem = std::make_shared<Platform::StoryIAPItem>();
  if (!story.secretSceneImageView) story.secretSceneImageView = std::make_shared<UI::StorySecretSceneImageView>();
  // The name box's refusals and the chapter list's hints; it lasts the whole run.
  UI::NameTemplates::EnsureHintView();
  if (!story.analytics) story.analytics = std::make_shared<ChapterAnalytics>();
  UI::ScreenFlow::Install(std::make_shared<HubScreenFlow>());

  ClientService::SetErrorHandler(SharedAlert());
  ClientService::SetEnvironment(std::make_shared<ServerAddressEnvironment>());
  Player::SetHost(std::make_shared<PlayerHost>(hub));
  // The asset loader installs the stage's and the story's lookups when it wakes.
  AssetManager::Instance();
}

// Must run while the hub's handle still resolves, since a dead handle matches no hub and nothing
// would be dropped. If a newer hub has installed itself meanwhile, the call returns early and
// leaves the newer hub's services alone.
void FlowServices::Uninstall(FlowManager& hub) {
  auto flow = SharedFlow();
  if (!flow || flow->hub.Get() != &hub) return;
  auto& facades = Data::FacadeServices::Current();
  // Emptied only if it still holds this flow; another one put there since then stays.
  if (facades.gameFlow == flow) facades.gameFlow.reset();
  auto& story = Framework::StoryServices::Current();
  if (story.flow == flow) story.flow.reset();
  // These two slots are cleared without a comparison, so the hub test above is what protects a
  // newer hub's adapters.
  Player::SetHost(nullptr);
  UI::ScreenFlow::Install(nullptr);
  SharedFlow().reset();
}

}  // namespace Lanternfall
