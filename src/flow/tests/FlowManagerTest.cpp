// The flow hub over the sample content and the local game server in-process,
// on a virtual clock of 1/30 s frames.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <thread>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assetcache/loader/AssetManager.h"
#include "audio/playlist/AudioPlayListCollection.h"
#include "audio/runtime/EngineAudioRuntime.h"
#include "clientsdk/service/RemoteService.h"
#include "clientsdk/startup/PendrixClient.h"
#include "clientsdk/transport/EngineRemoteActionHttp.h"
#include "clientsdk/transport/HttpClient.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"
#include "engine/gfx/SpriteAtlas.h"
#include "engine/gfx/SpriteAtlasManager.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/json/JsonValue.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/tests/TestSupport.h"
#include "flow/tests/FlowTestSupport.h"
#include "engine/time/VirtualClock.h"
#include "flow/hub/FlowManager.h"
#include "platform/shop/StoryIAPItem.h"
#include "platform/shop/StoryShopView.h"
#include "platform/shop/UIIAPView.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "game/data/PlayerProgression.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/data/ProgressionSnapshot.h"
#include "game/facade/DataCenter.h"
#include "game/facade/FacadeServices.h"
#include "game/facade/RemoteManager.h"
#include "game/save/GameConfigLoader.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/errors/SessionServiceExceptionCode.h"
#include "game/replayactions/story/SetPetName.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "game/shell/Player.h"
#include "game/shell/Stats.h"
#include "localization/manager/LocalizationManager.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/game/GameReourceExtensions.h"
#include "server/GameServer.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/background/Background.h"
#include "stage/characters/Character.h"
#include "stage/characters/CharacterManager.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/services/StoryServices.h"
#include "ui/dialogs/UIAlertView.h"
#include "ui/names/HintView.h"
#include "ui/names/StoryNameEntryView.h"
#include "ui/secretscene/SecretSceneView.h"
#include "ui/secretscene/StorySecretSceneView.h"
#include "ui/templates/DialogTemplates.h"
#include "ui/toolkit/AtlasManager.h"
#include "ui/toolkit/UISpriteManager.h"

namespace {

using Lanternfall::EpisodeInfo;
using Lanternfall::FlowManager;
using Lanternfall::RemoteManager;
using Vantorel::Kelt::ResourceManagement::AssetBundleManager;

using flow_test::kSource;

// Stand-ins for the sample episode's command classes that are not built yet,
// registered only while the real ones are absent; they do nothing.
template <int N>
class AbsentCommand : public Framework::Command {
 public:
  // Describes no fields, so the command can be catalogued by its name alone.
  static void DescribeCommand(Framework::CommandTypeBuilder<AbsentCommand>&) {}
};
template <int N>
void RegisterAbsent(const char* name) {
  if (Framework::CommandCatalogue::Find(name)) return;
  Framework::CommandTypeBuilder<AbsentCommand<N>> type;
  type.Named(name);
  Framework::CommandCatalogue::Register(std::move(type).Build());
}

// The engine's transport, with the body of every post kept by path.
class RecordingHttp : public Kestrix::ClientSDK::IRemoteActionHttp {
 public:
  void Get(const std::string& url, const Kestrix::ClientSDK::RemoteServiceNetOptions& options,
           Kestrix::ClientSDK::RemoteActionHttpCallback callback) override {
    inner->Get(url, options, std::move(callback));
  }
  void Post(const std::string& url, const std::string& body, const Kestrix::ClientSDK::RemoteServiceNetOptions& options,
            Kestrix::ClientSDK::RemoteActionHttpCallback callback) override {
    // Recorded before it is forwarded, so a post that later fails or gets no answer still counts
    // as sent.
    posts.push_back({url, body});
    inner->Post(url, body, options, std::move(callback));
  }
  // Gives the bodies in sending order for the URLs that end in the path: "/login2" matches the
  // server's root followed by "/login2". The size check comes first because the subtraction would
  // wrap around for a URL shorter than the path.
  std::vector<std::string> BodiesTo(const std::string& path) const {
    std::vector<std::string> found;
    for (const auto& [url, body] : posts)
      if (url.size() >= path.size() && url.compare(url.size() - path.size(), path.size(), path) == 0)
        found.push_back(body);
    return found;
  }
  // Has to be set before the first request, since both methods forward through it unchecked.
  std::shared_ptr<Kestrix::ClientSDK::EngineRemoteActionHttp> inner;
  std::vector<std::pair<std::string, std::string>> posts;
};

class FlowTest : public flow_test::LiveGameFixture {
 protected:
  void SetUp() override {
    RegisterAbsent<0>("EnterPlayerName");
    RegisterAbsent<1>("StoryEnd");
    LiveGameFixture::SetUp();
    // The title's stand-in: once the game has started, a fresh title logs in.
    engine::SceneManager::Register(FlowManager::GameOpeningScene, [this](engine::Scene&) {
      // The first title is loaded further down while hub is still null, so it starts no login.
      // Later title loads do, once the game has been started; the flag puts the login off until
      // the frame is over, outside the scene's builder.
      if (hub && hub->startedOnce) titleStart = true;
    });
    engine::SceneManager::LoadScene(FlowManager::GameOpeningScene);
    Frame();
    alert = Lanternfall::UI::DialogTemplates::BuildAlertView();
    // The alert is built in the title's scene but used across scene changes. Without this, a
    // single-mode load would destroy it and leave the fixture's pointer dangling.
    engine::Object::DontDestroyOnLoad(alert->gameObject());

    FlowManager::SetTitleReset([this] { ++titleResets; });

    hub = FlowManager::Instance();
    hub->GameServerAddress = server->RootUrl();
    hub->MainVersion = "1.0.0";
    hub->BuildId = "7";
    hub->StartGameCallBack.Add([this] { ++playerLoads; });
  }

  // The atlas manager and the title reset outlive the fixture, so what the test left in them is
  // cleared. The reset in particular captures this fixture and must not be called once it is gone.
  void TearDown() override {
    LiveGameFixture::TearDown();
    engine::SpriteAtlasManager::Reset();
    FlowManager::SetTitleReset(nullptr);
  }

  engine::Component* hubObject() { return hub; }
  void Mark(const std::string& what) { marks.push_back(what); }

  void AfterFrame() override {
    if (titleStart) {
      // Cleared before the call, so one title load gives one login.
      titleStart = false;
      hub->StartGame();
    }
  }
  // ASSERT_TRUE leaves just this helper when it fails; the calling test goes on, with the failure
  // recorded.
  void Initialized() { ASSERT_TRUE(FramesUntil([this] { return hub->isInitialized(); })) << "no start-up"; }
  void LoggedIn() {
    Initialized();
    // Compared with the count before the call, not with 1, so the helper also holds after an
    // earlier login.
    const int before = playerLoads;
    hub->StartGame();
    ASSERT_TRUE(FramesUntil([&] { return playerLoads > before; })) << "no login";
  }
  // Reads the alerts from the log, not from the view, so one that has been dismissed still counts.
  // The search starts and ends at position 0, which makes it a prefix test.
  std::vector<std::string> Alerts() {
    std::vector<std::string> shown;
    for (const auto& line : log.lines())
      if (line.message.rfind("Show Alert:", 0) == 0) shown.push_back(line.message);
    return shown;
  }
  void PressAlert() { alert->OnButtonClicked(); }
  bool SceneLoaded(const std::string& name) { return engine::SceneManager::GetSceneByName(name) != nullptr; }
  static std::shared_ptr<EpisodeInfo> FirstEpisode() {
    return std::make_shared<EpisodeInfo>(std::string("Harbor"), 1, 1, std::string(""), std::nullopt, std::string(""));
  }
  // Null until the story exists, has loaded and the hub has finished the episode's load, so a
  // non-null result means that play has begun.
  Framework::Story* PlayingStory() {
    Framework::Story* story = hub->currentStory();
    return story && story->loaded() && !hub->isLoadingEpisode() ? story : nullptr;
  }
  // A snapshot of reference counts to take before and after an episode. Comparing two of them for
  // equality catches a bundle left held as well as one released too often; a bundle missing from
  // this list goes unchecked, so new episode content belongs here too.
  static std::map<std::string, int> BundleCounts() {
    std::map<std::string, int> counts;
    for (const char* name : {"s01e01", "character_mara", "character_tobin", "character_nerine",
                             "background_bg_harbor_night", "background_bg_pier_dawn",
                             "backgroundtexture_bg_harbor_night", "backgroundtexture_bg_pier_dawn",
                             "backgroundobject_buoy", "secretscene", "minigame", "common_objects", "ui"})
      counts[name] = AssetBundleManager::ReferenceCountOf(name);
    return counts;
  }

  Lanternfall::UI::UIAlertView* alert = nullptr;
  FlowManager* hub = nullptr;
  std::vector<std::string> marks;
  int titleResets = 0;
  bool titleStart = false;
  // Rises each time the hub calls back after loading a player; the tests take a rise as the end of
  // a login.
  int playerLoads = 0;
};

// Polls the visible effect of each step once per frame and marks it the first time it holds. Steps
// that show in the same frame are marked in the order of the table, so the test fails for a step
// that shows in an earlier frame than one listed before it, not for a swap within one frame.
TEST_F(FlowTest, StartUpLoadsInOrderThenRaisesInitialized) {
  // Each step's effect, noted in the frame it first shows.
  std::vector<std::pair<std::string, std::function<bool()>>> steps = {
      {"atlas", [] { return Lanternfall::UI::AtlasManager::Instance()->isRegistered(); }},
      {"audio", [] { return !Vantorel::Audio::EngineAudioRuntime::Instance()->banks.empty(); }},
      {"playlists", [] { return Vantorel::Audio::AudioPlayListCollection::Current() != nullptr; }},
      {"bundles", [] { return AssetBundleManager::ReferenceCountOf("items") > 0; }},
      {"bgos", [] { return !Lanternfall::AssetManager::Instance()->bgosCommon().empty(); }},
      {"sprites", [] { return Lanternfall::UI::UISpriteManager::Instance().Atlas.contains("Items"); }},
      {"initialized", [this] { return hub->isInitialized(); }},
  };
  std::vector<bool> seen(steps.size(), false);
  // A value other than 0, so that the 0 expected at the end proves the start-up cleared it.
  Lanternfall::Stats::SetSessionCountChoice(4);
  ASSERT_TRUE(FramesUntil([&] {
    for (size_t i = 0; i < steps.size(); ++i)
      if (!seen[i] && steps[i].second()) {
        seen[i] = true;
        Mark(steps[i].first);
      }
    // Checked after the loop, so the last mark is set before the wait ends.
    return hub->isInitialized();
  }));
  const std::vector<std::string> order = {"atlas", "audio", "playlists", "bundles", "bgos", "sprites", "initialized"};
  EXPECT_EQ(marks, order);
  auto items = Lanternfall::UI::UISpriteManager::Instance().Atlas.at("Items");
  ASSERT_NE(items, nullptr) << "the atlas of the kept bundle \"ui\"";
  EXPECT_NE(Lanternfall::UI::UISpriteManager::GetSprite("item_1001", "Items"), nullptr);
  // A count of at least 1 after the start-up shows that the bundle is still held and was not
  // released once its assets were read.
  for (const char* bundle : {"ui", "common_animations", "items", "gameconfig"})
    EXPECT_GE(AssetBundleManager::ReferenceCountOf(bundle), 1) << bundle;
  EXPECT_EQ(Lanternfall::Stats::sessionCountChoice(), 0);
}

TEST_F(FlowTest, TheStartUpInstallsTheAtlasTableThatAnswersTheEnginesLateAtlases) {
  Initialized();
  auto* atlases = Lanternfall::UI::AtlasManager::Instance();
  EXPECT_EQ(atlases->spriteAtlasAssetBundleInfo(),
            (std::map<std::string, std::string>{{"Common", "lnfsprite"}, {"Items", "ui"}}));
  // Asked through the engine, as a sprite of a late-bound atlas is first
  // needed: the atlases of the kept start-up bundles come within the request.
  struct Case {
    const char* tag;
    const char* sprite;
  } cases[] = {{"Items", "item_1001"}, {"Common", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    std::shared_ptr<engine::SpriteAtlas> got;
    // No frame runs between the request and the check, so the callback must come inside the call;
    // an atlas delivered a frame later would fail here.
    engine::SpriteAtlasManager::RequestAtlas(c.tag, [&](std::shared_ptr<engine::SpriteAtlas> atlas) { got = atlas; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->tag(), c.tag);
    EXPECT_GT(got->spriteCount(), 0);
    if (c.sprite) {
      EXPECT_NE(got->GetSprite(c.sprite), nullptr);
    }
    // The table keeps the very atlas it handed out: the pointers are compared, not just the tags.
    EXPECT_EQ(atlases->loadedSpriteAtlas().at(c.tag), got);
  }
  // "Portraits" is not in the table above. Its request logs an error and leaves the callback
  // uncalled, rather than calling it with null.
  int late = 0;
  engine::SpriteAtlasManager::RequestAtlas("Portraits", [&](std::shared_ptr<engine::SpriteAtlas>) { ++late; });
  Frame();
  EXPECT_EQ(late, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot find the assetBundle include this sprite altas Portraits"));
}

TEST_F(FlowTest, LoginSendsTheGamesArgumentsAndLoadsThePlayer) {
  Initialized();
  auto http = std::make_shared<RecordingHttp>();
  http->inner = std::make_shared<Kestrix::ClientSDK::EngineRemoteActionHttp>();
  // Swaps the service after the start-up and before StartGame, so the login itself already goes
  // through the recorder.
  RemoteManager::Instance()->CreateRemoteService(server->RootUrl(), http);
  hub->StartGame();
  // Both flags are set inside the call, before any frame; IsStartingGame falls again once the
  // player has loaded, while startedOnce lets later title loads log in.
  EXPECT_TRUE(hub->IsStartingGame);
  EXPECT_TRUE(hub->startedOnce);
  ASSERT_TRUE(FramesUntil([&] { return playerLoads == 1; }));
  EXPECT_FALSE(hub->IsStartingGame);

  auto bodies = http->BodiesTo("/login2");
  ASSERT_EQ(bodies.size(), 1u);
  auto body = engine::json::JsonValue::Parse(bodies[0]);
  auto text = [&](const char* key) {
    const auto* value = body.Find(key);
    return value && value->IsString() ? value->AsString() : std::string("<none>");
  };
  const std::string system = engine::DeviceInfo::operatingSystem();
  struct Case {
    const char* key;
    std::string want;
  };
  for (const Case& c : {Case{"time_zone", "Asia/Shanghai"}, Case{"client_version", "1.0.0.7"},
                        Case{"patch_version", ""}, Case{"acq_marketing_id", ""}, Case{"f_data", ""},
                        Case{"c_data", ""}, Case{"abgroup_name", ""}, Case{"system_name", "GooglePlay"},
                        Case{"game_language", engine::DeviceInfo::systemLanguage()},
                        Case{"device_model", engine::DeviceInfo::model()}, Case{"device_family", system},
                        Case{"system_version", system}})
    EXPECT_EQ(text(c.key), c.want) << c.key;
  ASSERT_NE(body.Find("abgroup_id"), nullptr);
  EXPECT_EQ(body.Find("abgroup_id")->AsInt64(), -1);
  EXPECT_EQ(body.Find("live_event_version")->AsInt64(), 0);
  const auto* hashes = body.Find("config_hashes");
  ASSERT_TRUE(hashes && hashes->IsArray());
  // One hash for each signature of the local configuration: a shorter or longer list would mean
  // that the login described another set.
  EXPECT_EQ(hashes->Size(),
            RemoteManager::Instance()->GameConfigLoader()->GetGameConfigCollection()->GetSignatures().size());
  const auto* liveHashes = body.Find("live_event_hashes");
  // A missing key and an explicit null are both accepted as no live-event hashes.
  EXPECT_TRUE(!liveHashes || liveHashes->IsNull());

  // The exception reporter knows the session.
  EXPECT_EQ(Kestrix::ClientSDK::PendrixClient::ProfileId(), *RemoteManager::Instance()->DataContext()->ProfileId);
  EXPECT_FALSE(Kestrix::ClientSDK::PendrixClient::SessionId().empty());
  // A new player's daily refill is due at once.
  auto refills = [&] {
    size_t n = 0;
    for (const auto& batch : http->BodiesTo("/action")) n += batch.find("\"RefillDailyEnergy\"") != std::string::npos;
    return n;
  };
  ASSERT_TRUE(FramesUntil([&] { return refills() == 1; }));
  EXPECT_TRUE(Lanternfall::Data::DataCenter::Instance().IsNeedDailyRewardClaimedShow());
  Seconds(3);

  // A second load reuses the service and the configuration; the refill is not due again.
  auto* service = RemoteManager::Instance()->RemoteService().get();
  hub->RestartGame();
  ASSERT_TRUE(FramesUntil([&] { return playerLoads == 2; }));
  EXPECT_EQ(RemoteManager::Instance()->RemoteService().get(), service);
  EXPECT_EQ(http->BodiesTo("/login2").size(), 2u);
  // Waits as long as after the first login, so a second refill would have time to be posted before
  // the count is checked.
  Seconds(3);
  EXPECT_EQ(refills(), 1u);
}

TEST_F(FlowTest, AFailedLoginShowsTheAlertWhoseButtonGoesBackAndLogsInAgain) {
  Initialized();
  // The fault must be used up by the first login, since the second one has to succeed without
  // anything being removed here.
  server->Faults().Add({LnF::Server::FaultKind::Status500, "/login2"});
  // As the title does: back to the title after a second.
  int networkErrors = 0;
  // With this listener in place the alert's button raises the event, and the listener decides to
  // go home. The counter shows that one press raises it once.
  hub->onNetworkError.Add([&](FlowManager::RetryAction) {
    ++networkErrors;
    hub->GoHome(1);
  });
  hub->StartGame();
  ASSERT_TRUE(FramesUntil([&] { return !Alerts().empty(); }));
  EXPECT_TRUE(hub->IsStartingGame) << "still starting until the button";
  EXPECT_EQ(playerLoads, 0);
  PressAlert();
  EXPECT_EQ(networkErrors, 1);
  EXPECT_FALSE(hub->IsStartingGame);
  // The way back takes the one-second delay of GoHome and then a new login, which raises the count
  // from 0 to 1.
  ASSERT_TRUE(FramesUntil([&] { return playerLoads == 1; }));
  EXPECT_EQ(titleResets, 1) << "the title was showing: reset, not reloaded";
  EXPECT_EQ(Alerts().size(), 1u);
}

// An expired session needs no decision from the player, so it leads home and into a new login
// without an alert. Renaming the pet afterwards proves that the new session can send: loading the
// player alone would not show that the action queue works again.
TEST_F(FlowTest, SessionExpiryGoesHomeSilentlyAndTheNextSessionReachesTheServer) {
  LoggedIn();
  RemoteManager::SendMessageCommand("SessionExpired", std::any());
  ASSERT_TRUE(FramesUntil([&] { return playerLoads == 2; }));
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(titleResets, 1);
  auto task = RemoteManager::Instance()->RunReplayAction(std::make_shared<LnF::ReplayActions::SetPetName>("Biscuit"), false);
  ASSERT_TRUE(FramesUntil([&] { return task->Finished(); }));
  EXPECT_FALSE(task->Value().HasError()) << task->Value().ErrorCode();
}

// The server's fatal answers reach the hub through the worker, which enters
// its error mode after telling: the next session must still send.
TEST_F(FlowTest, AServerFatalAnswerEndsTheSessionAndTheNextOneSends) {
  using Kestrix::BaseGame::GameActionExceptionCode;
  using Kestrix::BaseGame::SessionServiceExceptionCode;
  struct Case {
    const char* name;
    int32_t code;
    bool alert;
  };
  // The two codes take the hub's two ways: an expired session leads straight to the next login,
  // while a mismatched configuration waits for the alert's button.
  for (const Case& c : {Case{"session expired", static_cast<int32_t>(SessionServiceExceptionCode::SessionExpired), false},
                        Case{"configuration mismatched",
                             static_cast<int32_t>(GameActionExceptionCode::GameConfigMismatched), true}}) {
    SCOPED_TRACE(c.name);
    // Logs in for the first case alone; the second goes on in the session that the first case's
    // recovery opened, so the recovery is tested twice in a row.
    if (playerLoads == 0) LoggedIn();
    const int loads = playerLoads;
    const size_t alerts = Alerts().size();
    // Makes the server refuse the next SetPetName with this code, so the error arrives as the
    // answer to a real action.
    server->Faults().AddItemFault({c.code, std::string("SetPetName")});
    auto refused = RemoteManager::Instance()->RunReplayAction(
        std::make_shared<LnF::ReplayActions::SetPetName>("Biscuit"), false);
    if (c.alert) {
      ASSERT_TRUE(FramesUntil([&] { return Alerts().size() > alerts; }));
      // The space in front keeps a longer number that ends in the same digits from matching.
      EXPECT_NE(Alerts().back().find(" " + std::to_string(c.code)), std::string::npos) << Alerts().back();
      PressAlert();
    }
    ASSERT_TRUE(FramesUntil([&] { return playerLoads > loads; })) << "no new login";
    // Checked after the new login, so an alert raised late during the recovery would be noticed as
    // well.
    EXPECT_EQ(Alerts().size(), alerts + (c.alert ? 1 : 0));
    Seconds(1);
    // Another name than the refused one. It must go through without an error, which fails if the
    // worker is still in its error mode.
    auto task = RemoteManager::Instance()->RunReplayAction(
        std::make_shared<LnF::ReplayActions::SetPetName>("Marlin"), false);
    ASSERT_TRUE(FramesUntil([&] { return task->Finished(); }));
    EXPECT_FALSE(task->Value().HasError()) << task->Value().ErrorCode();
  }
}

TEST_F(FlowTest, TwoCriticalMessagesInOneFrameShowOneAlertAndStartOneLogin) {
  LoggedIn();
  const size_t logins = Count("FlowManager:RunLoginAction");
  // No frame passes between the two messages, so the second arrives while the first is still being
  // handled and must be absorbed by it.
  RemoteManager::SendMessageCommand("ClientDisconnected", std::string("1441793"));
  RemoteManager::SendMessageCommand("GameConfigMismatched", std::string("1441793"));
  Seconds(0.5);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_NE(Alerts()[0].find(" 1441793"), std::string::npos) << Alerts()[0];
  // During play nobody listens for network errors: the button goes home after a second.
  PressAlert();
  // Half of the one-second delay: the login must not have started yet.
  Seconds(0.5);
  EXPECT_EQ(Count("FlowManager:RunLoginAction"), logins);
  ASSERT_TRUE(FramesUntil([&] { return playerLoads == 2; }));
  // Two more seconds give a second login, had both messages caused one, time to show up in the
  // count.
  Seconds(2);
  EXPECT_EQ(Count("FlowManager:RunLoginAction"), logins + 1);
  EXPECT_EQ(Alerts().size(), 1u);
}

TEST_F(FlowTest, TheAlertShowsTheBodysCodeOrCriticalError) {
  LoggedIn();
  struct Case {
    const char* name;
    std::any body;
    int code;
  };
  // Text must be a whole decimal number that fits the code's range: "12x" is refused, not read as
  // 12. Numbers are taken in both widths, but 1 << 40 is 1099511627776, beyond the 2147483647 of
  // an int32_t, and falls back like the unreadable texts do.
  const std::vector<Case> cases = {{"decimal", std::string("1441793"), 1441793},
                                   {"negative", std::string("-5"), -5},
                                   {"letters", std::string("abc"), 1441795},
                                   {"trailing", std::string("12x"), 1441795},
                                   {"empty", std::string(""), 1441795},
                                   {"too big", std::string("99999999999"), 1441795},
                                   {"no body", std::any(), 1441795},
                                   // The worker's fatal codes come as numbers.
                                   {"number", std::any(int32_t{1441797}), 1441797},
                                   {"wide number", std::any(int64_t{1441797}), 1441797},
                                   {"wide out of range", std::any(int64_t{1} << 40), 1441795}};
  for (const Case& c : cases) {
    const size_t before = Alerts().size();
    RemoteManager::SendMessageCommand("PreHandleError", c.body);
    Frame();
    Frame();
    ASSERT_EQ(Alerts().size(), before + 1) << c.name;
    const std::string line = Alerts().back();
    // The code must close the line, so the comparison is made from the end: for -5 the last three
    // characters have to be " -5".
    const std::string suffix = " " + std::to_string(c.code);
    EXPECT_EQ(line.substr(line.size() - suffix.size()), suffix) << c.name << ": " << line;
    // A listener takes the button instead of the return home.
    auto token = hub->onNetworkError.Add([](FlowManager::RetryAction) {});
    PressAlert();
    hub->onNetworkError.Remove(token);
  }
}

// Follows one load from the call to play: the loading scene stays over the story scene until the
// progression is 1 and the hold time is over, and only then does the story play.
TEST_F(FlowTest, AFreshPlayersEpisodeLoadsAlongTheRoad) {
  LoggedIn();
  const auto before = BundleCounts();
  hub->LoadEpisode(FirstEpisode());
  EXPECT_EQ(hub->loadEpisodeProgression, 0);
  ASSERT_TRUE(FramesUntil([&] { return SceneLoaded(FlowManager::GameScene); }));
  EXPECT_TRUE(SceneLoaded(FlowManager::EpisodeLoadScene));
  // No tap: the screen goes 3 s after the progression reached 1.
  ASSERT_TRUE(FramesUntil([&] { return hub->loadEpisodeProgression == 1; }));
  // Started fresh, the stage shows no background until the Location command runs.
  ASSERT_NE(Framework::Background::instance(), nullptr);
  EXPECT_EQ(Framework::Background::instance()->sprite()->sprite(), nullptr);
  // Stays inside the 3 s, so the loading scene must still be there; the wait that follows takes it
  // past the end.
  Seconds(2.5);
  EXPECT_TRUE(SceneLoaded(FlowManager::EpisodeLoadScene));
  ASSERT_TRUE(FramesUntil([&] { return PlayingStory() != nullptr; }, 60));
  EXPECT_FALSE(SceneLoaded(FlowManager::EpisodeLoadScene));
  EXPECT_EQ(PlayingStory()->gameObject()->name(), Lanternfall::AssetManager::Instance()->activeStoryObject()->name());
  EXPECT_EQ(hub->currentLevel()->season, 1);
  EXPECT_GT(AssetBundleManager::ReferenceCountOf("s01e01"), before.at("s01e01"));
  // The sum accepts either background, so the check does not depend on which of the two is held at
  // this moment.
  EXPECT_GT(AssetBundleManager::ReferenceCountOf("background_bg_harbor_night") +
                AssetBundleManager::ReferenceCountOf("background_bg_pier_dawn"),
            0);
  // A second load while one runs is ignored; a missing episode changes nothing.
  hub->LoadEpisode(std::shared_ptr<EpisodeInfo>());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without an episode"));
  EXPECT_EQ(hub->currentLevel()->season, 1);
}

// The story's name box and secret-scene choice are the game's views: the
// secret-scene prototype waits hidden in the story scene, the hint popup
// lasts the whole run.
TEST_F(FlowTest, TheStoryAsksForNamesAndSecretScenesThroughTheGamesViews) {
  LoggedIn();
  const auto& story = Framework::StoryServices::Current();
  // The services hold interfaces, so the casts check which class stands behind them; a default
  // view would give null here.
  EXPECT_NE(std::dynamic_pointer_cast<Lanternfall::UI::StoryNameEntryView>(story.nameEntryView), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Lanternfall::UI::StorySecretSceneView>(story.secretSceneView), nullptr);
  // Taken before the episode loads and compared at the end: a popup destroyed with a scene and
  // built again would be another object.
  engine::Handle<Lanternfall::UI::HintView> hint = Lanternfall::UI::HintView::GetView();
  ASSERT_TRUE(hint);
  hub->LoadEpisode(FirstEpisode());
  ASSERT_TRUE(FramesUntil([&] { return SceneLoaded(FlowManager::GameScene); }));
  Frame();
  Lanternfall::UI::SecretSceneView* prototype = Lanternfall::UI::SecretSceneView::registeredPrototype();
  ASSERT_NE(prototype, nullptr);
  EXPECT_FALSE(prototype->gameObject()->activeSelf());
  // Belonging to the story scene means that the prototype goes away with it, unlike the popup.
  EXPECT_EQ(prototype->gameObject()->scene(), engine::SceneManager::GetSceneByName(FlowManager::GameScene));
  EXPECT_EQ(Lanternfall::UI::HintView::GetView(), hint.Get()) << "the same popup after the scene loads";
}

// A line read without energy opens the game's energy shop, which waits hidden
// in the story scene.
TEST_F(FlowTest, TheStoryOpensTheGamesEnergyShop) {
  LoggedIn();
  const auto& story = Framework::StoryServices::Current();
  ASSERT_NE(std::dynamic_pointer_cast<Lanternfall::Platform::StoryShopView>(story.shopView), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Lanternfall::Platform::StoryIAPItem>(story.iapItem), nullptr);
  hub->LoadEpisode(FirstEpisode());
  ASSERT_TRUE(FramesUntil([&] { return SceneLoaded(FlowManager::GameScene); }));
  Frame();
  Lanternfall::Platform::UIIAPView* shop = Lanternfall::Platform::UIIAPView::GetView();
  ASSERT_NE(shop, nullptr);
  EXPECT_FALSE(shop->gameObject()->activeSelf());
  EXPECT_EQ(shop->gameObject()->scene(), engine::SceneManager::GetSceneByName(FlowManager::GameScene));
  // Set by the shop's closing callback. The check after Close shows that the story is told inside
  // the call, so play can go on without waiting a frame.
  bool closed = false;
  story.shopView->OpenEnergyShop([&] { closed = true; });
  EXPECT_TRUE(shop->gameObject()->activeSelf());
  shop->Close();
  EXPECT_TRUE(closed);
}

// The episode's characters are made while it loads, before the story that
// places the slots exists: they are parked at the off-screen slot all the same.
TEST_F(FlowTest, TheEpisodesCharactersWaitAtTheOffScreenSlot) {
  LoggedIn();
  hub->LoadEpisode(FirstEpisode());
  // Stops at full progression, when the characters exist but the story that places the slots does
  // not.
  ASSERT_TRUE(FramesUntil([&] { return hub->loadEpisodeProgression == 1; }));
  Framework::CharacterManager* manager = Framework::CharacterManager::active();
  ASSERT_NE(manager, nullptr);
  const engine::Vector3 offscreen = manager->GetWorldPosition(Framework::CharacterPosition::Offscreen);
  // Makes sure that the slots have real places: with positions never set, both would have the same
  // x and the comparisons below would prove nothing.
  EXPECT_GT(offscreen.x, manager->GetWorldPosition(Framework::CharacterPosition::Right).x);
  for (const char* name : {"Mara", "Tobin"}) {
    SCOPED_TRACE(name);
    Framework::Character* character = manager->GetCharacterInstance(name);
    ASSERT_NE(character, nullptr);
    // The character stands at the off-screen place but holds no slot, so None is expected here and
    // not Offscreen.
    EXPECT_EQ(character->position(), Framework::CharacterPosition::None);
    EXPECT_FLOAT_EQ(character->transform()->position().x, offscreen.x);
    EXPECT_FLOAT_EQ(character->transform()->position().z, offscreen.z);
  }
  EXPECT_EQ(Count("The character positions have not been initialized yet."), 0u);
}

// The chapter switch of the player shell reaches the hub through the host it installed.
TEST_F(FlowTest, ThePlayerShellLoadsEpisodesThroughTheHub) {
  LoggedIn();
  // No episode 99 exists: the hub logs the error and stays idle, so the valid call after it is not
  // refused as a second load.
  Lanternfall::Player::Instance()->EpisodeLoading(99);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without an episode"));
  EXPECT_FALSE(hub->isLoadingEpisode());
  Lanternfall::Player::Instance()->EpisodeLoading(1);
  ASSERT_TRUE(hub->isLoadingEpisode());
  ASSERT_TRUE(FramesUntil([&] { return PlayingStory() != nullptr; }));
  EXPECT_EQ(hub->currentLevel()->episode, 1);
}

// A saved background name alone is enough to fill the stage while the loading scene still covers
// it. Compare the fresh player, whose stage has no sprite at the same point.
TEST_F(FlowTest, AResumedPlayerSeesTheSavedBackgroundBeforeTheStory) {
  LoggedIn();
  auto progression = Lanternfall::Data::DataCenter::Instance().PlayerProgression();
  ASSERT_NE(progression, nullptr);
  auto snapshot = std::make_shared<LnF::Game::Data::ProgressionSnapshot>();
  snapshot->backgroundName = std::string("bg_pier_dawn");
  // Written straight into the player's data before the load, since the load is what reads it.
  progression->Writer()->snapshot = snapshot;
  hub->LoadEpisode(FirstEpisode());
  ASSERT_TRUE(FramesUntil([&] { return hub->loadEpisodeProgression == 1; }));
  EXPECT_GE(AssetBundleManager::ReferenceCountOf("background_bg_pier_dawn"), 1);
  Framework::Background* background = Framework::Background::instance();
  ASSERT_NE(background, nullptr);
  ASSERT_NE(background->sprite(), nullptr);
  EXPECT_NE(background->sprite()->sprite(), nullptr) << "shown before the story";
  // A tap while the progression is 1 dismisses the screen at the next frame.
  hub->waitForClick = true;
  // Three frames are 0.1 s on this clock, far less than the 3 s the screen would stay by itself,
  // so its absence afterwards is the tap's doing. The hub also takes the flag back, so one tap
  // cannot dismiss the next screen.
  Frame();
  Frame();
  Frame();
  EXPECT_FALSE(hub->waitForClick);
  EXPECT_FALSE(SceneLoaded(FlowManager::EpisodeLoadScene));
}

TEST_F(FlowTest, GoHomeDuringALoadStopsIt) {
  LoggedIn();
  const auto before = BundleCounts();
  hub->LoadEpisode(FirstEpisode());
  // Asked for while the first load runs: it is refused with one log line, and the load under way
  // goes on.
  hub->LoadEpisode(FirstEpisode());
  EXPECT_EQ(Count("an episode is already loading"), 1u);
  Frame();
  EXPECT_TRUE(hub->isLoadingEpisode());
  hub->GoHome(0);
  // The load is given up inside the call, with no frame in between.
  EXPECT_FALSE(hub->isLoadingEpisode());
  // Long enough for a coroutine that survived the stop to reach the story scene or take a bundle;
  // either would fail the checks below.
  Seconds(6);
  EXPECT_FALSE(SceneLoaded(FlowManager::GameScene));
  EXPECT_EQ(hub->currentStory(), nullptr);
  EXPECT_EQ(BundleCounts(), before);
}

TEST_F(FlowTest, GoHomeInTheMiddleOfTheAssetLoadsReleasesWhatTheyTook) {
  LoggedIn();
  const auto before = BundleCounts();
  hub->LoadEpisode(FirstEpisode());
  // Waits until the episode's own bundle is counted once more, so the stop comes when some assets
  // are taken and others are not. The test above stops after one frame, when there may be little
  // to give back.
  ASSERT_TRUE(FramesUntil([&] { return AssetBundleManager::ReferenceCountOf("s01e01") > before.at("s01e01"); }));
  ASSERT_TRUE(hub->isLoadingEpisode());
  hub->GoHome(0);
  Seconds(6);
  EXPECT_FALSE(SceneLoaded(FlowManager::GameScene));
  EXPECT_EQ(BundleCounts(), before);
}

TEST_F(FlowTest, GoHomeNowActsInsideTheCallAndLaterAfterItsDelay) {
  LoggedIn();
  const size_t logins = Count("FlowManager:RunLoginAction");
  hub->GoHome(0);
  // No frame has run since the call, so the reset and the new login cannot have been left to a
  // coroutine's next step.
  EXPECT_EQ(Count("FlowManager:RunLoginAction"), logins + 1) << "every step inside the call";
  EXPECT_EQ(titleResets, 1);
  ASSERT_TRUE(FramesUntil([&] { return playerLoads == 2; }));

  hub->GoHome(1);
  hub->GoHome(1);  // ignored while one is pending
  EXPECT_TRUE(hub->isGoingHome());
  EXPECT_EQ(Count("FlowManager:RunLoginAction"), logins + 1);
  // Counted from the two calls, 0.8 s is short of the delay and the 0.4 s after it makes 1.2 s,
  // past it. The total then rises by one, not two, since the second call was dropped.
  Seconds(0.8);
  EXPECT_EQ(Count("GoHome ignored"), 1u);
  EXPECT_EQ(Count("FlowManager:RunLoginAction"), logins + 1);
  Seconds(0.4);
  EXPECT_EQ(Count("FlowManager:RunLoginAction"), logins + 2);
  EXPECT_FALSE(hub->isGoingHome());
}

TEST_F(FlowTest, GoHomeReleasesWhatTheEpisodeTook) {
  LoggedIn();
  const auto before = BundleCounts();
  hub->LoadEpisode(FirstEpisode());
  // Goes home out of running play, not out of a load, so the story's own holds on its bundles have
  // to be released too.
  ASSERT_TRUE(FramesUntil([&] { return PlayingStory() != nullptr; }));
  Seconds(1);
  hub->GoHome(0);
  // One frame is all the release may take: the counts must be back before the title's next login
  // has finished.
  Frame();
  EXPECT_EQ(BundleCounts(), before);
  EXPECT_EQ(hub->currentLevel(), nullptr);
  // Outside the title the return loads it.
  ASSERT_TRUE(FramesUntil([&] { return playerLoads == 2; }));
}

}  // namespace
