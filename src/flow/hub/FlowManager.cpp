/*
 * Drives the game from start-up through login and episode play back to the title. StartUp prepares
 * texts, atlases, audio and bundles; a login then sends its answer through OnLoginActionCallback
 * to the listeners. LoadEpisode runs one routine that loads scenes and assets, makes a copy of the
 * story and plays it. GoHome stops that routine, releases what it took and returns to the title
 * scene or restarts the login there. m_LoadRoutine, m_GoHomePending and m_CriticalAlertShown keep
 * loads, returns and error alerts from overlapping, so every path that sets one must also clear
 * it.
 */
#include "flow/hub/FlowManager.h"

#include <charconv>
#include <climits>
#include <exception>
#include <utility>

#include "assetcache/cache/LoadManager.h"
#include "assetcache/loader/AssetManager.h"
#include "audio/banks/AudioAssetReader.h"
#include "audio/banks/EngineAudioBanks.h"
#include "audio/banks/EngineAudioGroup.h"
#include "audio/game/GameAudioManager.h"
#include "audio/playlist/AudioPlayListCollection.h"
#include "audio/runtime/EngineAudioRuntime.h"
#include "audio/settings/AudioSettings.h"
#include "audio/settings/EngineAudioManager.h"
#include "clientsdk/dispatch/MessageHandler.h"
#include "clientsdk/service/RemoteService.h"
#include "platform/analytics/ClientTrackManager.h"
#include "clientsdk/service/RemoteServiceMessageCommandConst.h"
#include "clientsdk/startup/PendrixClient.h"
#include "clientsdk/worker/RemoteActionTime.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/json/JsonValue.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"
#include "engine/routine/MainThread.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "flow/hub/FlowServices.h"
#include "flow/scenes/GameScene.h"
#include "foundation/login/DevicePlatform.h"
#include "foundation/util/routines/WaitForFrameRate.h"
#include "foundation/world/PlayerDataFactory.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/facade/DataCenter.h"
#include "game/facade/DeviceIdHelper.h"
#include "game/facade/RemoteManager.h"
#include "game/replayactions/energy/RefillDailyEnergy.h"
#include "game/save/GameConfigLoader.h"
#include "game/shell/Player.h"
#include "game/shell/Stats.h"
#include "localization/manager/LocalizationManager.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/game/GameReourceExtensions.h"
#include "resources/game/GameResource.h"
#include "stage/background/Background.h"
#include "stage/characters/CharacterManager.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/scene/Location.h"
#include "story/services/StoryServices.h"
#include "ui/controls/ServerSettings.h"
#include "ui/dialogs/UIAlertView.h"
#include "ui/overlays/UILoadingView.h"
#include "ui/overlays/UIWaittingView.h"
#include "ui/toolkit/AtlasManager.h"
#include "ui/toolkit/SpriteAtlasAssetBundleInfo.h"
#include "ui/toolkit/UISpriteManager.h"

namespace Lanternfall {

using Kestrix::ClientSDK::MessageHandler;
using Kestrix::ClientSDK::RemoteServiceMessageCommandConst;
using Kestrix::ClientSDK::PendrixClient;
using Vantorel::Kelt::ResourceManagement::AssetBundleManager;

namespace {

// A static inside a function is made on first use, so the hook can be set before any FlowManager
// exists.
FlowManager::TitleReset& TitleResetHook() {
  static FlowManager::TitleReset reset;
  return reset;
}

// The configuration reader of the login: "Bundle/asset" read at once from the
// already loaded bundle of the lower-case name.
std::string ReadLoadedTextAsset(const std::string& path) {
  // The first slash splits the path: "Texts/Main" gives bundle "texts" and asset "Main", whose
  // case is kept. Without a slash the whole path is the bundle and the asset name is empty.
  const size_t slash = path.find('/');
  std::string bundle = path.substr(0, slash);
  const std::string asset = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  for (char& c : bundle)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  auto text = AssetBundleManager::LoadAssetImmediately<engine::TextAsset>(bundle, asset);
  // The read does not wait for a load, so the bundle has to be loaded before the login asks for
  // it; otherwise this throws.
  if (!text) throw std::runtime_error("No text asset " + asset + " in " + bundle);
  return text->text();
}

// The body's text as a decimal 32-bit number. The worker sends its fatal
// codes as numbers and its pre-handle failures as texts.
bool ParseCode(const std::any& body, int32_t& code) {
  // A number outside the 32-bit range is refused, not cut down: 3000000000 returns false and
  // leaves code as it was.
  auto fits = [&code](int64_t value) {
    if (value < INT32_MIN || value > INT32_MAX) return false;
    code = static_cast<int32_t>(value);
    return true;
  };
  // any_cast matches the exact stored type, so long and long long each need a test even where they
  // have the same width.
  if (const auto* i = std::any_cast<int32_t>(&body)) return fits(*i);
  if (const auto* l = std::any_cast<long>(&body)) return fits(*l);
  if (const auto* ll = std::any_cast<long long>(&body)) return fits(*ll);
  std::string text;
  if (const auto* s = std::any_cast<std::string>(&body))
    text = *s;
  else if (const auto* nullable = std::any_cast<Kestrix::BaseGame::Nullable<std::string>>(&body); nullable && *nullable)
    text = **nullable;
  else if (const char* const* raw = std::any_cast<const char*>(&body); raw && *raw)
    text = *raw;
  else
    return false;
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes a minus sign but no plus, so a leading plus is stepped over.
  if (first != last && *first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, code);
  // The whole text must be used up: "+12" gives 12, while "12a", an empty text and an overflowing
  // number fail. "12a" has already written 12 into code by then, so callers must go by the result
  // and not by code.
  return error == std::errc() && end == last && first != last;
}

// A missing or broken audio document is logged; the game goes on without it.
void ReadAudioDocument(const char* name, const engine::AssetPtr<engine::TextAsset>& asset,
                       const std::function<void(const std::string&)>& read) {
  if (!asset) {
    engine::Log::Error(std::string("FlowManager: no audio document ") + name);
    return;
  }
  // Whatever std::exception the reader throws, parse errors included, ends here, so one bad
  // document does not stop the start-up routine.
  try {
    read(asset->text());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("FlowManager: audio document ") + name + ": " + e.what());
  }
}

}  // namespace

// An empty function takes the hook away again, as GoHomeNow tests it before the call.
void FlowManager::SetTitleReset(TitleReset reset) { TitleResetHook() = std::move(reset); }

// Given a callback, it is called once whether or not the load worked, with a null atlas after a
// failure, so the requester gets an answer. The names are taken by value because a routine's frame
// outlives the caller's arguments.
engine::Routine FlowManager::AtlasLoader(std::string assetBundleName, std::string altasName, AtlasCallback callback) {
  if (callback) {
    std::shared_ptr<engine::SpriteAtlas> atlas;
    try {
      atlas = GameResource::Instance()->LoadAssetImmediately<engine::SpriteAtlas>(assetBundleName, altasName);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("AtlasLoader: ") + e.what());
    }
    callback(atlas);
  }
  co_return;
}

// Wake and start.

void FlowManager::OnAwake() {
  engine::Log::Info("FlowManager:OnAwake");
  m_isInitialized = false;
  startedOnce = false;
  // The number of names matters for progress: the 6 internal and 9 downloaded steps are joined by
  // ResetLoadingProgress, and their count of 15 becomes the divisor.
  _listInternalLoadingStep = {"Load internal story asset bundle", "Load internal assets bundle",
                              "Load internal assets", "Load internal soundbanks", "Load internal souvenirs",
                              "Load game scene"};
  _listDlcLoadingStep = {"Load dlc characters asset bundle", "Load dlc backgrounds asset bundle",
                         "Load dlc soundbanks asset bundle", "Load dlc souvenirs asset bundle",
                         "Uncompress dlc soundbanks asset bundle", "Load dlc backgrounds", "Load dlc characters",
                         "Load dlc soundbanks", "Load dlc souvenirs"};

  remoteManager = RemoteManager::Instance();
  // The default handler logs a failed response and changes no state.
  remoteManager->SetDefaultErrorHandler([](RemoteManager::RemoteResponseTask& task) {
    const RemoteResponseData& data = task.Value();
    if (data.HasError())
      engine::Log::Error(engine::text::Format("errorCode: {0}  ErrorMessage:{1}", data.ErrorCode(),
                                              data.DebugErrorMessage().value_or("")));
  });

  // Every pair of command and method registered here needs its counterpart in OnDestroy, or a
  // message could reach a manager that is gone.
  auto& messages = MessageHandler::Instance();
  messages.Register(RemoteServiceMessageCommandConst::ClientDisconnected, {this, &FlowManager::CriticalErrorHandler});
  messages.Register(RemoteServiceMessageCommandConst::SessionExpired, {this, &FlowManager::SessionExpiredHandler});
  messages.Register(RemoteServiceMessageCommandConst::GameConfigMismatched, {this, &FlowManager::CriticalErrorHandler});
  messages.Register(RemoteServiceMessageCommandConst::PreHandleError, {this, &FlowManager::CriticalErrorHandler});

  m_Player = Player::Instance();
  GameAudioManager::Instance();
  Lanternfall::GameScene::RegisterBuiltins();
  FlowServices::Install(*this);
}

void FlowManager::OnDestroy() {
  auto& messages = MessageHandler::Instance();
  messages.Unregister(RemoteServiceMessageCommandConst::ClientDisconnected, {this, &FlowManager::CriticalErrorHandler});
  messages.Unregister(RemoteServiceMessageCommandConst::SessionExpired, {this, &FlowManager::SessionExpiredHandler});
  messages.Unregister(RemoteServiceMessageCommandConst::GameConfigMismatched,
                      {this, &FlowManager::CriticalErrorHandler});
  messages.Unregister(RemoteServiceMessageCommandConst::PreHandleError, {this, &FlowManager::CriticalErrorHandler});
  FlowServices::Uninstall(*this);
  Framework::Utils::Singleton<FlowManager>::OnDestroy();
}

void FlowManager::Start() { StartRoutine(StartUp()); }

// The steps run strictly one after another, each load being awaited before the next begins, so a
// later step can count on the results of the earlier ones.
engine::Routine FlowManager::StartUp() {
  engine::Log::Info("FlowManager:Start");
  Framework::LocalizationManager::Init();
  GameResource* resource = GameResource::Instance();
  co_await GameReourceExtensions::TryInitializeBaseRes(resource, false);

  std::function<void(engine::AssetPtr<UI::SpriteAtlasAssetBundleInfo>)> onAtlasInfo =
      [](engine::AssetPtr<UI::SpriteAtlasAssetBundleInfo> info) {
        // The atlas manager is given AtlasLoader as its way to fetch an atlas by bundle and name.
        UI::AtlasManager::Instance()->Initialize(info, &FlowManager::AtlasLoader);
      };
  co_await resource->LoadAsset<UI::SpriteAtlasAssetBundleInfo>("lnfsprite", "LNFSpriteAtlasInfo", onAtlasInfo);

  // The audio documents travel as text assets of the bundle "audio"; the banks
  // need the bus table and the bundle's clips, so they are read with the group.
  auto banksText = std::make_shared<std::string>();
  // The string is shared by this callback and the next one, because the banks cannot be built
  // until the group has been read. It stays empty if the document is missing.
  std::function<void(engine::AssetPtr<engine::TextAsset>)> onBanks = [banksText](engine::AssetPtr<engine::TextAsset> asset) {
    if (asset) *banksText = asset->text();
  };
  co_await resource->LoadAsset<engine::TextAsset>("audio", "EngineAudioBanks", onBanks);
  std::function<void(engine::AssetPtr<engine::TextAsset>)> onGroup = [banksText](engine::AssetPtr<engine::TextAsset> asset) {
    ReadAudioDocument("EngineAudioGroup", asset, [&](const std::string& text) {
      // If the group cannot be read, the exception skips the rest of this function and the audio
      // runtime is not initialised.
      auto group = Vantorel::Audio::AudioAssetReader::ReadAudioGroup(engine::json::JsonValue::Parse(text));
      std::vector<std::shared_ptr<Vantorel::Audio::EngineAudioBank>> banks;
      // The kept text is wrapped in a text asset again to get the same logging and error handling.
      // A failure in the banks is caught by this inner call, so the group is still initialised,
      // with an empty bank list.
      ReadAudioDocument("EngineAudioBanks", std::make_shared<engine::TextAsset>("EngineAudioBanks", *banksText),
                        [&](const std::string& banksJson) {
                          auto clips = [](const std::string& name) {
                            return AssetBundleManager::LoadAssetImmediately<engine::AudioClip>("audio", name);
                          };
                          banks = Vantorel::Audio::AudioAssetReader::ReadBanks(
                                      engine::json::JsonValue::Parse(banksJson), clips, group.get())
                                      ->banks;
                        });
      Vantorel::Audio::EngineAudioRuntime::Instance()->Initialize(group, std::move(banks));
    });
  };
  co_await resource->LoadAsset<engine::TextAsset>("audio", "EngineAudioGroup", onGroup);
  std::function<void(engine::AssetPtr<engine::TextAsset>)> onSettings = [](engine::AssetPtr<engine::TextAsset> asset) {
    ReadAudioDocument("AudioSettings", asset, [](const std::string& text) {
      Vantorel::Audio::EngineAudioManager::Instance()->InitializeSettings(
          Vantorel::Audio::AudioSettings::FromJson(text), false);
    });
  };
  co_await resource->LoadAsset<engine::TextAsset>("audio", "AudioSettings", onSettings);
  std::function<void(engine::AssetPtr<engine::TextAsset>)> onPlayLists = [](engine::AssetPtr<engine::TextAsset> asset) {
    ReadAudioDocument("AudioPlayListCollection", asset, [](const std::string& text) {
      Vantorel::Audio::AudioPlayListCollection::SetCurrent(
          Vantorel::Audio::AudioAssetReader::ReadPlayListCollection(engine::json::JsonValue::Parse(text)));
    });
  };
  co_await resource->LoadAsset<engine::TextAsset>("audio", "AudioPlayListCollection", onPlayLists);

  // These are preloaded before the login because code such as ReadLoadedTextAsset reads from
  // loaded bundles without waiting.
  static constexpr const char* kKeptBundles[] = {"ui", "common_animations", "items", "gameconfig"};
  for (const char* bundle : kKeptBundles) co_await resource->PreloadAssetBundle(bundle);
  co_await AssetManager::Instance()->LoadBackgroundObjectCommon();

  std::function<void(engine::AssetPtr<engine::TextAsset>)> onTexts = [](engine::AssetPtr<engine::TextAsset> asset) {
    if (asset) Framework::LocalizationManager::LoadAdditionalLoacalizationString(asset->name(), asset->text());
  };
  co_await resource->LoadAsset<engine::TextAsset>("ui", "UILocalization", onTexts);

  UI::UISpriteManager::Instance().Initialize("ui", "Items");
  Stats::SetSessionCountChoice(0);
  // Set last, so a true value means that every await above has finished.
  m_isInitialized = true;
}

// Login.

void FlowManager::StartGame() {
  // Stays true until the login ends in OnPlayerLoaded or OnOnlineError.
  IsStartingGame = true;
  engine::Log::Info("FlowManager:StartGame");
  startedOnce = true;
  LoadPlayer();
}

// Logs in again without touching IsStartingGame or startedOnce. GoHomeNow uses it when the title
// scene is already the active one.
void FlowManager::RestartGame() {
  engine::Log::Info("FlowManager:RestartGame");
  LoadPlayer();
}

bool FlowManager::OfflineMode() const { return UI::ServerSettings::IsOffline(); }

// The order matters: tracking needs the service made just before it, and RunLoginAction sends the
// signatures of the configuration loaded here. In offline mode this throws after the configuration
// is read; GoHomeNow catches that, while StartGame passes it on to its caller.
void FlowManager::LoadPlayer() {
  engine::Log::Info("FlowManager:LoadPlayer");
  Kestrix::BaseGame::PlayerDataFactory::SetInstance(std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
  // The service lives for the run; RemoteManager gives it its resend budget.
  if (!remoteManager->RemoteService()) remoteManager->CreateRemoteService(GameServerAddress);
  Platform::ClientTrackManager::Initialize(remoteManager->RemoteService());
  remoteManager->GameConfigLoader()->LoadFromLocalSave(OfflineMode(), &ReadLoadedTextAsset);
  if (OfflineMode()) throw std::runtime_error("Need online to access game!");
  RunLoginAction();
}

void FlowManager::RunLoginAction() {
  engine::Log::Info("FlowManager:RunLoginAction");
  // The state and ids of the previous login are cleared before the request goes out;
  // OnLoginActionCallback fills in the new ids.
  remoteManager->Reset();
  PendrixClient::SetProfileId("");
  PendrixClient::SetSessionId("");
  auto collection = remoteManager->GameConfigLoader()->GetGameConfigCollection();
  // Without a configuration collection the hashes stay null and the login is sent all the same.
  Kestrix::BaseGame::Nullable<Kestrix::ClientSDK::RemoteService::ConfigHashList> hashes;
  if (collection) hashes = collection->GetSignatures();
  const std::string system = engine::DeviceInfo::operatingSystem();
  // The answer may come after this manager was destroyed, so the callback holds a handle and tests
  // it before use.
  engine::Handle<FlowManager> self(this);
  remoteManager->RemoteService()->Login(
      Kestrix::BaseGame::DevicePlatform::GooglePlay, DeviceIdHelper::GetDeviceId(), "", "Asia/Shanghai",
      FullVersion(), PatchId.value_or(""), hashes, 0, std::nullopt, "", "", engine::DeviceInfo::systemLanguage(),
      engine::DeviceInfo::model(), system, "GooglePlay", system, "", -1,
      [self](std::shared_ptr<Kestrix::BaseGame::LoginResponseDTO> response,
             std::shared_ptr<Kestrix::ClientSDK::NetActionContext> context, int errorCode,
             const std::string& message) {
        if (self) self->OnLoginActionCallback(std::move(response), std::move(context), errorCode, message);
      },
      nullptr, 0);
}

void FlowManager::OnLoginActionCallback(std::shared_ptr<Kestrix::BaseGame::LoginResponseDTO> loginResponse,
                                        std::shared_ptr<Kestrix::ClientSDK::NetActionContext>, int errorCode,
                                        const std::string& debugErrorMessage) {
  engine::Log::Info("FlowManager:OnLoginActionCallback");
  // On an error the ids stay blank and no player state is touched. The alert's button passes the
  // failure on to the network error listeners, with no retry action.
  if (errorCode != 0) {
    engine::Log::Error(
        engine::text::Format("OnLoginActionCallback return with error: {0} - {1}", errorCode, debugErrorMessage));
    engine::Handle<FlowManager> self(this);
    ShowErrorAlert(errorCode, [self] {
      if (self) self->OnOnlineError(nullptr);
    });
    return;
  }
  // Success without a response object leaves the ids blank and still goes on to OnPlayerLoaded.
  if (loginResponse) {
    PendrixClient::SetProfileId(loginResponse->ProfileId.value_or(""));
    PendrixClient::SetSessionId(loginResponse->SessionId.value_or(""));
  }
  OnPlayerLoaded();
  auto* time = remoteManager->ActionTime();
  auto save = m_Player->PlayerSave();
  // The server's time decides, not the device's clock, and the refill is due from the exact moment
  // on: with the next update at 1000, a server time of 1000 already triggers it.
  if (time && save && time->ServerTime() >= save->nextUpdateDailyEnergy()) {
    remoteManager->RunReplayAction(std::make_shared<LnF::ReplayActions::RefillDailyEnergy>(), true);
    Data::DataCenter::Instance().SetIsNeedDailyRewardClaimedShow(true);
  }
  Data::DataCenter::Instance().GetDataPlayer().OnUnlockSecretScene();
}

void FlowManager::OnPlayerLoaded() {
  // Cleared before the listeners run, so they no longer see a start in progress.
  IsStartingGame = false;
  engine::Log::Info("FlowManager:OnPlayerLoaded");
  StartGameCallBack.Invoke();
}

void FlowManager::OnOnlineError(RetryAction retryAction) {
  IsStartingGame = false;
  engine::Log::Info("FlowManager:OnOnlineError");
  onNetworkError.Invoke(std::move(retryAction));
}

void FlowManager::ShowErrorAlert(int32_t code, RetryAction onButton) {
  auto alert = FlowServices::ErrorAlert();
  if (!alert) {
    engine::Log::Error(engine::text::Format("No error alert for the code {0}", code));
    return;
  }
  // Only a shown alert holds the gate, or the next outage would be dropped unseen.
  const bool shown = UI::UIAlertView::instance() != nullptr;
  // The gate is closed before ErrorHandle gets the callback, so a callback run at once would still
  // be the last to write the flag.
  if (shown) m_CriticalAlertShown = true;
  engine::Handle<FlowManager> self(this);
  alert->ErrorHandle(code, [self, onButton = std::move(onButton)] {
    // The gate opens before the button's action runs, so an error raised by that action can show
    // its own alert.
    if (self) self->m_CriticalAlertShown = false;
    if (onButton) onButton();
  });
}

// Episodes.

void FlowManager::LoadEpisode(const EpisodeInfo& episode) { LoadEpisode(std::make_shared<EpisodeInfo>(episode)); }

void FlowManager::LoadEpisode(const std::shared_ptr<EpisodeInfo>& episode) {
  engine::Log::Info("FlowManager:LoadEpisode");
  if (!episode) {
    engine::Log::Error("FlowManager:LoadEpisode without an episode: the configuration lacks it");
    return;
  }
  // A second routine would unload the first one's assets and write to the same progress fields.
  if (m_LoadRoutine.IsRunning()) {
    engine::Log::Warning("FlowManager:LoadEpisode ignored: an episode is already loading");
    return;
  }
  // During a delayed return a new load must not begin: GoHomeNow does not stop a running load, so
  // it would carry on past the return to the title.
  if (m_GoHomePending) {
    engine::Log::Warning("FlowManager:LoadEpisode ignored: the game is going home");
    return;
  }
  loadEpisodeProgression = 0;
  downloadEpisodeProgress = 0;
  totalDownloadedBytes = 0;
  m_LoadRoutine = StartRoutine(LoadEpisodeInternal(episode));
}

Framework::Story* FlowManager::currentStory() const { return m_CurrentStory.Get(); }

// The episode is held by a shared pointer in the routine's frame, so it lives through all the
// awaits. The routine goes from the load screen through the assets and the resume texts to Play,
// and ends early if the story or the progression is missing.
engine::Routine FlowManager::LoadEpisodeInternal(std::shared_ptr<EpisodeInfo> episode) {
  engine::Log::Info("FlowManager:LoadEpisodeInternal");
  // The previous episode is released before this one's assets are requested; doing it later would
  // unload the new ones.
  UnloadCurrentEpisode();
  m_CurrentLevel = episode;
  auto loadScreen = engine::SceneManager::LoadSceneAsync(EpisodeLoadScene, engine::LoadSceneMode::Single);
  co_await loadScreen;

  // Supplies input while the load screen is up. LoadEpisodeFromDisk destroys it just before adding
  // the game scene.
  m_EventSystem = engine::GameObject::Create("EventSystem");
  m_EventSystem->AddComponent<engine::EventSystem>();
  m_EventSystem->AddComponent<engine::StandaloneInputModule>();
  loadEpisodeProgression = 0;
  m_LoadingError = false;
  auto save = Data::DataCenter::Instance().PlayerProgression();
  co_await LoadEpisodeFromDisk(episode, save);
  if (m_LoadingError) co_return;

  // Many frames have passed since the first request, so the progression is fetched anew and the
  // story plays from the current one.
  save = Data::DataCenter::Instance().PlayerProgression();
  if (!save) {
    engine::Log::Error("FlowManager:LoadEpisodeInternal without the player's progression");
    co_return;
  }
  auto texts = Data::DataCenter::Instance().ReadDetailCommand(save->currentSeason(), save->currentEpisode(),
                                                             save->resumeCommandId());
  co_await texts;
  // This read is not awaited, unlike the one above, so the story does not wait for it.
  Data::DataCenter::Instance().PreReadDetailCommand(save->currentSeason(), save->currentEpisode(),
                                                    save->resumeCommandId());
  if (Framework::Story* story = m_CurrentStory.Get()) story->Play(*save);
}

engine::Routine FlowManager::LoadEpisodeFromDisk(std::shared_ptr<EpisodeInfo> episode,
                                                 std::shared_ptr<LnF::Game::Data::PlayerProgressionProxy> save) {
  engine::Log::Info("FlowManager:LoadEpisodeFromDisk");
  // Each stage adds its weight over n once its await is over: 2, 3 and 4 after the first three
  // stages and 1 after the game scene, 10/n in all.
  const float n = static_cast<float>(kLoadingStepCount);
  AssetManager* assets = AssetManager::Instance();
  ResetLoadingProgress();
  co_await assets->LoadStoryAssetInfo(*episode);
  _currentValidatedLoadingStep += 2 / n;
  co_await assets->LoadMiniGame();
  _currentValidatedLoadingStep += 3 / n;
  co_await assets->LoadSecretScene();
  _currentValidatedLoadingStep += 4 / n;
  co_await assets->LoadStoryObject(*episode);

  // The object exists once LoadStoryObject is done. It is held by a handle because more awaits
  // follow in which it could be destroyed.
  engine::Handle<engine::GameObject> storyObject = assets->activeStoryObject();
  if (m_EventSystem) engine::Object::Destroy(m_EventSystem.Get());
  // Added beside the load screen, which stays up until the tap wait below is over.
  auto gameScene = engine::SceneManager::LoadSceneAsync(GameScene, engine::LoadSceneMode::Additive);
  co_await gameScene;
  // The characters are made and parked below, before the story that would place
  // the slots exists; the slots are placed now, and the story places them again.
  if (Framework::CharacterManager* stage = Framework::CharacterManager::active()) stage->Initialize();

  _currentValidatedLoadingStep += 1 / n;
  // (The engine has no collector to run here: objects go when they are destroyed.)
  engine::Handle<Framework::Story> prototype;
  if (storyObject) prototype = storyObject->GetComponent<Framework::Story>();
  // A missing story object and an object without a Story component both end here. The flag tells
  // LoadEpisodeInternal not to go on to Play.
  if (!prototype) {
    engine::Log::Error("FlowManager:LoadEpisodeFromDisk: the episode has no story object");
    m_LoadingError = true;
    co_return;
  }
  co_await assets->LoadCharacters(prototype.Get(), prototype->firstNode(), 0, std::nullopt);

  bool resumed = false;
  bool affinityPerform = false;
  // A saved background name takes precedence. Without a snapshot or a name in it, the background
  // comes from the story's first node.
  const auto snapshot = save ? save->snapshot() : nullptr;
  if (snapshot && snapshot->backgroundName && !snapshot->backgroundName->empty()) {
    co_await assets->LoadBackground(*snapshot->backgroundName);
    resumed = true;
    affinityPerform = snapshot->affinityPerform;
  } else {
    Framework::Location* location = nullptr;
    if (Framework::Node* first = prototype ? prototype->firstNode() : nullptr) {
      // The cast gives null for other commands, so the search ends at the first Location: of two
      // Locations in the node, the earlier one is loaded.
      for (const auto& command : first->commandList()) {
        location = dynamic_cast<Framework::Location*>(command.Get());
        if (location) break;
      }
    }
    if (location) {
      co_await assets->LoadBackground(location->backgroundName().value_or(""));
    } else {
      // This is logged but does not stop the load; the episode goes on without a background loaded
      // here.
      engine::Log::Error("Can't find any location command in the first node of this story");
    }
  }

  // A resumed episode shows its saved background at once, while a fresh start has only loaded it
  // at this point.
  if (resumed) {
    if (Framework::Background* background = Framework::Background::instance())
      background->Show();
    else
      engine::Log::Error("FlowManager:LoadEpisodeFromDisk: the saved background did not load");
    if (affinityPerform)
      if (const auto& view = Framework::StoryServices::Current().secretSceneView) view->Activate();
  }
  auto frameRate = std::make_shared<Framework::Utils::WaitForFrameRate>(20, 0.5f, 20.0f);
  co_await frameRate;

  // Full progress is published before the wait for a tap, so the load screen can show it while
  // waiting.
  loadEpisodeProgression = 1;
  // Ends on a tap or after TapWaitSeconds, whichever comes first. The flag is cleared afterwards
  // so that the next episode waits again.
  const double shownAt = engine::Time::time();
  while (!waitForClick && engine::Time::time() - shownAt < TapWaitSeconds) co_await engine::NextFrame{};
  waitForClick = false;
  auto unloadScreen = engine::SceneManager::UnloadSceneAsync(EpisodeLoadScene);
  co_await unloadScreen;

  // The handle is tested again because the object may have gone during the waits above.
  if (!prototype) co_return;
  // The loaded object serves as the template and the copy is the one that plays.
  engine::GameObject* copy = engine::Object::Instantiate(prototype->gameObject());
  if (!copy) co_return;
  copy->SetName(prototype->gameObject()->name());
  // From here on m_CurrentStory marks the episode as playing, which the release code tests. The
  // wait also ends if the story is destroyed before it has loaded.
  m_CurrentStory = copy->GetComponent<Framework::Story>();
  while (m_CurrentStory && !m_CurrentStory->loaded()) co_await engine::NextFrame{};
}

void FlowManager::UnloadCurrentEpisode() {
  engine::Log::Info("FlowManager:UnloadCurrentEpisode");
  // Assets are released here only if a story was made. Those of a load stopped earlier are handled
  // in GoHomeNow through m_StoppedLoad.
  if (m_CurrentStory) ReleaseEpisodeAssets();
  m_CurrentLevel.reset();
}

// One return can run this twice, from GoHomeNow and again from ReleaseLateEpisodeLoads, so each
// unload call has to cope with nothing being left.
void FlowManager::ReleaseEpisodeAssets() {
  AssetManager* assets = AssetManager::Instance();
  assets->UnloadStoryObject();
  assets->UnloadStoryAssetInfo();
  assets->UnloadMiniGame();
  assets->UnloadSecretScene();
  // The characters and the location the episode loaded go with it too, or
  // their bundles would stay referenced after the return to the title.
  assets->UnloadCharacters();
  assets->UnloadBackground();
}

// The asset loads a stopped episode load had started run on in the cache and
// land after the return; once they are done they are released too, unless an
// episode is loading or playing again by then.
engine::Routine FlowManager::ReleaseLateEpisodeLoads() {
  const char* keys[] = {AssetManager::ACTIVE_STORY_INFO, AssetManager::ACTIVE_STORY_OBJECT,
                        AssetManager::ACTIVE_BG_DATA, AssetManager::ACTIVE_BG_TEXTURE_DATA};
  auto loading = [&keys] {
    for (const char* key : keys)
      if (Framework::LoadManager::Instance()->IsLoading(key)) return true;
    return false;
  };
  // Waits while one of the four keys is loading, but for at most 600 frames, so a load that hangs
  // cannot keep the routine alive for good.
  for (int frame = 0; frame < 600 && loading(); ++frame) co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  // Tested after the waiting, not before: a new episode may have started meanwhile, and releasing
  // then would take its assets away.
  if (!m_LoadRoutine.IsRunning() && !m_CurrentStory) ReleaseEpisodeAssets();
}

// Loading progress.

void FlowManager::ResetLoadingProgress() {
  // The joined list of 15 names is rebuilt from both parts for each load, so nothing piles up from
  // one episode to the next.
  _currentlistLoadingStep = _listInternalLoadingStep;
  _currentlistLoadingStep.insert(_currentlistLoadingStep.end(), _listDlcLoadingStep.begin(), _listDlcLoadingStep.end());
  loadEpisodeProgression = 0;
  _currentValidatedLoadingStep = 0;
}

void FlowManager::ValidateLoadingProgress(int count) {
  // Before the first reset the list is empty, and the fixed count avoids a division by zero. With
  // 15 steps, a count of 3 adds 0.2.
  const size_t steps = _currentlistLoadingStep.empty() ? kLoadingStepCount : _currentlistLoadingStep.size();
  _currentValidatedLoadingStep += static_cast<float>(count) / static_cast<float>(steps);
}

void FlowManager::ComputeLoadingProgress(const std::vector<float>& progress) {
  const size_t steps = _currentlistLoadingStep.empty() ? kLoadingStepCount : _currentlistLoadingStep.size();
  float sum = 0;
  for (float p : progress) sum += p;
  // The value is set anew rather than added to, so this can be called repeatedly during a stage.
  // With 0.2 validated, 15 steps and parts of 0.5 and 1.0, it gives 0.2 + 1.5 / 15 = 0.3.
  loadEpisodeProgression = _currentValidatedLoadingStep + sum / static_cast<float>(steps);
}

// Return to the title.

void FlowManager::GoHome(float delay) {
  if (m_GoHomePending) {
    engine::Log::Warning("GoHome ignored: a return to the title is already pending");
    return;
  }
  m_GoHomePending = true;
  // An episode still loading stops here, so nothing of it is added afterwards;
  // what it already took goes with the return.
  if (m_LoadRoutine.IsRunning()) {
    StopRoutine(m_LoadRoutine);
    // Remembered because a stopped load may hold assets without having made a story, which
    // UnloadCurrentEpisode would pass over.
    m_StoppedLoad = true;
  }
  m_LoadRoutine = engine::RoutineHandle();
  // Without a delay the whole return happens inside this call, so callers must expect the episode
  // to be gone when it comes back.
  if (delay <= 0) {
    GoHomeNow();
    return;
  }
  engine::Handle<FlowManager> self(this);
  const bool posted = engine::MainThread::Post(
      [self] {
        if (self) self->GoHomeNow();
      },
      delay);
  // If the call could not be queued the flag must drop again, or each later return, episode load
  // and outage message would be turned away.
  if (!posted) m_GoHomePending = false;
}

void FlowManager::ReloadGame() { GoHome(1); }

void FlowManager::GoHomeNow() {
  try {
    engine::Log::Info("GoHome");
    UI::UILoadingView::Hide();
    if (auto* waiting = UI::UIWaittingView::Instance()) waiting->Close();
    // The exchange comes first in the condition, so the flag is cleared even when a story exists.
    // In that case UnloadCurrentEpisode below does the release instead.
    if (std::exchange(m_StoppedLoad, false) && !m_CurrentStory) {
      ReleaseEpisodeAssets();
      StartRoutine(ReleaseLateEpisodeLoads());
    }
    UnloadCurrentEpisode();
    GameAudioManager::Instance()->StopAll();
    Player::Instance()->UnloadPlayer();
    // Cleared before the title starts over, because the message handlers drop errors while a
    // return is pending and one from the new login must get through.
    m_GoHomePending = false;
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // When the title is already active its scene is not loaded again, so the hook resets it and
    // the login is started from here.
    if (!active || active->name() != GameOpeningScene) {
      engine::SceneManager::LoadScene(GameOpeningScene, engine::LoadSceneMode::Single);
    } else {
      if (auto& reset = TitleResetHook()) reset();
      RestartGame();
    }
  } catch (const std::exception& e) {
    // Covers an exception thrown before the flag was cleared above. An offline restart, which
    // throws in LoadPlayer, is also logged here.
    m_GoHomePending = false;
    engine::Log::Error(std::string("GoHome: ") + e.what());
  }
}

// Message commands. They act in a later frame on the main thread: the worker
// enters its error mode after the handler returns, which would undo the reset
// of a login started inside it.

void FlowManager::CriticalErrorHandler(const std::string& message, const std::any& body) {
  int32_t code = 0;
  // A body that holds no usable number, such as a failure text, is shown under the general code.
  if (!ParseCode(body, code)) code = CriticalErrorCode;
  engine::Handle<FlowManager> self(this);
  // Message and code are captured by value, since the handler's references end when it returns.
  engine::MainThread::Post([self, message, code] {
    if (!self) return;
    // Tested when the posted call runs, not when the message arrives. If two messages come
    // together, the first shows its alert and the second is dropped here.
    if (self->m_CriticalAlertShown || self->m_GoHomePending) {
      engine::Log::Warning("FlowManager: " + message + " dropped: the outage is already being handled");
      return;
    }
    self->ShowErrorAlert(code, [self] {
      if (!self) return;
      // Listeners decide what follows if there are any, and they get no retry action. Without them
      // the game goes back to the title by itself.
      if (!self->onNetworkError.empty())
        self->onNetworkError.Invoke(nullptr);
      else
        self->GoHome(1);
    });
  });
}

// An expired session shows no alert and its body is ignored; the return to the title, with its new
// login, starts straight from the posted call.
void FlowManager::SessionExpiredHandler(const std::string& message, const std::any&) {
  engine::Handle<FlowManager> self(this);
  engine::MainThread::Post([self, message] {
    if (!self) return;
    if (self->m_CriticalAlertShown || self->m_GoHomePending) {
      engine::Log::Warning("FlowManager: " + message + " dropped: the outage is already being handled");
      return;
    }
    self->GoHome(0);
  });
}

}  // namespace Lanternfall
