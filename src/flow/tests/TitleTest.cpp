// Start-up and the title as the game runs them: the start scene, the logo,
// the hub's loads, the title's login behind the loading bar, the post-login
// set-up, the tap and the return home from a story.
#include <algorithm>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "clientsdk/service/RemoteServiceDataContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"
#include "engine/io/File.h"
#include "engine/io/SaveWriter.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/json/JsonValue.h"
#include "engine/text/NumberText.h"
#include "engine/time/Time.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/InputSwitch.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "flow/hub/FlowManager.h"
#include "flow/start/GameStart.h"
#include "flow/tests/FlowTestSupport.h"
#include "flow/title/GameOpening.h"
#include "game/facade/DataCenter.h"
#include "game/facade/RemoteManager.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "platform/analytics/Pollex.h"
#include "platform/analytics/PollexLocal.h"
#include "platform/kits/AdvertKitStandIn.h"
#include "platform/kits/DeepLinkKitStandIn.h"
#include "platform/kits/VantServicesKitStandIn.h"
#include "platform/purchase/IAP.h"
#include "platform/services/VantServicesUtility.h"
#include "platform/social/MyReferralCode.h"
#include "server/ServerRecords.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "ui/backkey/AndroidEscapeManager.h"
#include "ui/dialogs/UIAlertView.h"
#include "ui/screens/EndEpisodeView.h"
#include "ui/screens/LogoPlayer.h"
#include "ui/screens/PauseView.h"
#include "ui/toolkit/SafeArea.h"

namespace {

using flow_test::kFrameSeconds;
using Lanternfall::FlowManager;
using Lanternfall::GameOpening;
using Tap = engine::ScreenHarness::TapResult;

// The path the harness clicks, canvas first and then the object. A rename in the title scene must
// be repeated here, or the clicks no longer reach the area.
constexpr const char* kTapArea = "GameOpeningCanvas/TapArea";
// A loopback port nothing listens on: the address query never gets an answer.
constexpr const char* kRefusingHost = "http://127.0.0.1:1";

class TitleTest : public flow_test::LiveGameFixture {
 protected:
  // The base set-up comes first: it makes the engine the harness is built on and starts the server
  // whose address is read here. A test that needs other device facts or another host changes them
  // before it launches the game.
  void SetUp() override {
    LiveGameFixture::SetUp();
    ResetPlatform();
    harness = std::make_unique<engine::ScreenHarness>(*runtime);
    host = server->RootUrl();
    DeviceFacts();
  }
  // The harness refers to the engine, so it goes before the base destroys that engine. The
  // platform state is cleared after it, when no running game can fill it again.
  void TearDown() override {
    harness.reset();
    LiveGameFixture::TearDown();
    ResetPlatform();
    engine::DeviceInfo::Reset();
  }
  // These records are static and outlive a test. Clearing them at both ends keeps an earlier
  // test's pushed events, link requests or referral code out of the counts checked here, and
  // leaves none for the next test.
  static void ResetPlatform() {
    Lanternfall::UI::SafeArea::Clear();
    Lanternfall::Platform::AdvertKitStandIn::Reset();
    Lanternfall::Platform::VantServicesKitStandIn::Reset();
    Lanternfall::Platform::PollexLocal::DeleteInstance();
    Lanternfall::Platform::MyReferralCode::SetReferralCode(std::nullopt);
    Lanternfall::Platform::DeepLinkKitStandIn::Reset();
  }

  // The settings name the host; here the server runs on a loopback port of its own.
  void AfterFrame() override {
    // The config is null until the game has installed one, hence the check. This runs after every
    // frame, so a config installed later in the run is redirected too, from the end of the frame
    // that brought it.
    const auto& config = Lanternfall::GameGlobalConfigManager::Instance().CurrentConfig();
    if (config && config->hostUrl != host) config->hostUrl = host;
  }

  // The app's version facts (the address query needs them) and the given members.
  void DeviceFacts(const std::string& members = "") {
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. Each call writes it anew: with the member "device_id": "x" it reads
    // {"app_version": "1.0.0", "version_code": 7, "device_id": "x"}, and members of an earlier
    // call are gone from it.
    std::ofstream(facts.path() / "device.json")
        << R"({"app_version": "1.0.0", "version_code": 7)" << (members.empty() ? "" : ", " + members) << "}";
    ASSERT_TRUE(engine::DeviceInfo::Load(facts.path() / "device.json"));
  }

  bool ActiveScene(const char* name) {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene && scene->name() == name;
  }
  // Null while any other scene is active, which is what the waits for the title rely on.
  GameOpening* Title() { return ActiveScene(FlowManager::GameOpeningScene) ? engine::Object::FindObjectOfType<GameOpening>() : nullptr; }
  // Launches the game and steps until the title has started; answers the game time then.
  double UpToTheTitle() {
    // ASSERT_TRUE needs a function returning void, so a title that never comes is recorded with
    // EXPECT_TRUE and the test goes on. The time returned is the zero point for the bar's expected
    // values.
    Lanternfall::GameStart::Launch(curl);
    EXPECT_TRUE(FramesUntil([this] { return Title() != nullptr; })) << "no title";
    Frame();  // the title's start
    return engine::Time::time();
  }
  // The last lines of the log above debug level, for a failure's message.
  std::string LogTail() {
    std::vector<std::string> kept;
    for (const auto& line : log.lines())
      kept.push_back(line.message);
    std::string out;
    // Starts at most 25 lines from the end. The size is compared first because the subtraction is
    // unsigned and would wrap on a short log: 40 lines start at index 15, 10 lines at index 0.
    for (size_t i = kept.size() > 25 ? kept.size() - 25 : 0; i < kept.size(); ++i) out += "\n  " + kept[i];
    return out;
  }
  // The visible hint is the sign that the title takes taps. activeInHierarchy also demands active
  // parents, so a hint under a hidden parent does not count.
  bool Ready() {
    GameOpening* title = Title();
    return title && title->hint && title->hint->activeInHierarchy();
  }
  // Gives -1 when there is no title or no bar. That value passes an upper bound, so the tests of
  // the bar's progress pair each upper bound with a lower one.
  float Bar() {
    GameOpening* title = Title();
    return title && title->loadingBar ? title->loadingBar->value() : -1.0f;
  }
  // Empty before a login has set the id. Preference keys are built from it, so a test should check
  // that it is not empty before trusting such a key.
  std::string ProfileId() {
    auto* context = Lanternfall::RemoteManager::Instance()->DataContext();
    return context && context->ProfileId ? *context->ProfileId : "";
  }
  // Counts messages equal to the whole text, where Count() of the base also takes lines that
  // merely contain it. Each comparison adds 0 or 1.
  size_t Lines(const std::string& message) {
    size_t n = 0;
    for (const auto& line : log.lines()) n += line.message == message;
    return n;
  }
  // Needs the hub to exist, so call it only once the title has been reached. A story that is
  // loaded while the episode is still loading does not count yet.
  static bool StoryStands() {
    Framework::Story* story = FlowManager::Instance()->currentStory();
    return story && story->loaded() && !FlowManager::Instance()->isLoadingEpisode();
  }
  // The first story of a process makes the event system it keeps; in a test
  // process an earlier test's story may have been the first.
  static void EnsureEventSystem() {
    // An existing event system is kept, so there are never two through this call. The new one is
    // marked to survive scene loads, as the way home from a story changes scenes.
    if (engine::EventSystem::current()) return;
    engine::GameObject* events = engine::UIFactory::CreateEventSystem();
    engine::Object::DontDestroyOnLoad(events);
  }
  // The trackers of that name the game server took.
  size_t Trackers(const std::string& name) {
    // Reads the name out of each stored JSON text. A tracker without a name adds nothing.
    size_t n = 0;
    for (const auto& taken : server->Service().Trackers()) {
      const auto tracker = engine::json::JsonValue::Parse(taken.tracker);
      const auto* named = tracker.Find("name");
      n += named && named->AsString() == name;
    }
    return n;
  }
  // Steps until the server took that many, then a while longer to see no more come.
  size_t TrackersAfterwards(const std::string& name, size_t count) {
    // The result of the wait is ignored on purpose: if too few arrive, the returned count shows
    // it. With a count of 0 the wait ends at once and only the 3 s of game time, 90 frames, can
    // reveal an unwanted tracker.
    FramesUntil([&] { return Trackers(name) >= count; });
    Seconds(3);
    return Trackers(name);
  }

  engine::test::TempDir facts;
  std::unique_ptr<engine::ScreenHarness> harness;
  // The address AfterFrame() writes into the config. A test sets it before the launch to keep the
  // game from reaching the server.
  std::string host;
};

TEST_F(TitleTest, StartUpPlaysTheLogoSetsUpAndLoadsTheTitleTwoSecondsAfterIt) {
  Lanternfall::GameStart::Launch(curl);
  Frame();
  Frame();  // the start scene's first frame: its start routine runs
  auto* logo = engine::Object::FindObjectOfType<Lanternfall::UI::LogoPlayer>();
  ASSERT_NE(logo, nullptr);
  EXPECT_FALSE(engine::Log::enabled()) << "the log output is off for the run";
  EXPECT_EQ(Lanternfall::UI::SafeArea::deviceSafeAreas().InternalDictionary().size(), 8u);
  ASSERT_TRUE(FramesUntil([logo] { return logo->IsCompleted(); }));
  const double logoEnd = engine::Time::time();
  // 190 / 60 + 0.3 is about 3.47 s. The margin of 0.15 s is four and a half frames, room for the
  // frames stepped before the clip starts.
  EXPECT_NEAR(logoEnd, 190 / 60.0 + 0.3, 0.15) << "the clip's end frame, then the fade";
  Frame();
  EXPECT_FALSE(Lanternfall::UI::AndroidEscapeManager::Instance()->handlers().empty()) << "the back key offers to quit";

  // The hub's loads run on workers, so on a busy machine it may finish after
  // the least wait; the title comes at whichever is later.
  double hubDone = -1;
  // The condition is asked before each frame, so it can also note the first time the hub is seen
  // ready; -1 means not yet. The hub may not exist in the first calls, hence the null check.
  ASSERT_TRUE(FramesUntil([this, &hubDone] {
    if (hubDone < 0 && FlowManager::Instance() && FlowManager::Instance()->isInitialized()) hubDone = engine::Time::time();
    return ActiveScene(FlowManager::GameOpeningScene);
  }));
  EXPECT_TRUE(FlowManager::Instance()->isInitialized());
  ASSERT_GE(hubDone, 0.0);
  // A hub ready 0.8 s after the logo gives a title at 2.0 s, one ready after 3.5 s gives it at 3.5
  // s. Three frames, 0.1 s, are allowed for the scene change.
  EXPECT_NEAR(engine::Time::time() - logoEnd, std::max(2.0, hubDone - logoEnd), 3 * kFrameSeconds)
      << "the title waits for the least wait and for the hub";
  EXPECT_EQ(Lanternfall::Platform::Pollex::Instance().state(), Lanternfall::Platform::Pollex::State::Initialized);
  // The shared dialogs came with the start scene and stay for the run.
  EXPECT_NE(Lanternfall::UI::UIAlertView::instance(), nullptr);
  EXPECT_NE(Lanternfall::UI::EndEpisodeView::instance(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetSceneByName(Lanternfall::GameStart::StartScene), nullptr);
}

TEST_F(TitleTest, FirstStartBarGoesTowardsNineTenthsOverTwentySeconds) {
  // Without an answer to the address query no login can end the loading, so the bar is seen on its
  // own pace. No earlier loading time is stored in the fresh preferences.
  host = kRefusingHost;
  const double start = UpToTheTitle();
  FramesUntil([&] { return engine::Time::time() - start >= 10.0; });
  // Half of the twenty seconds gives half of the target: 10 / 20 * 0.9 = 0.45.
  EXPECT_NEAR(Bar(), 0.45f, 0.01f);
  FramesUntil([&] { return engine::Time::time() - start >= 25.0; });
  EXPECT_LT(Bar(), 0.9f);
  EXPECT_GT(Bar(), 0.89f) << "it waits just below its target";
  EXPECT_FALSE(Ready());
}

TEST_F(TitleTest, AStartAfterOneOfTenSecondsGoesTowardsNineteenTwentiethsOverTwelve) {
  host = kRefusingHost;
  // Stored before the launch, so the title finds it when it starts. It changes both the target and
  // the pace: 6 / 12 * 0.95 = 0.475 at six seconds.
  engine::PlayerPrefs::SetFloat(GameOpening::LastLoadingTime, 10.0f);
  const double start = UpToTheTitle();
  FramesUntil([&] { return engine::Time::time() - start >= 6.0; });
  EXPECT_NEAR(Bar(), 0.475f, 0.01f);
  FramesUntil([&] { return engine::Time::time() - start >= 13.0; });
  EXPECT_LT(Bar(), 0.95f);
  EXPECT_GT(Bar(), 0.94f);
}

TEST_F(TitleTest, AfterALoginFasterThanTheBarItRunsToTheEndAndTapsAreTaken) {
  DeviceFacts(R"("device_id": "test-device-7f3a")");
  std::optional<double> login;
  float atLogin = 0;
  const double start = UpToTheTitle();
  // The hub exists once the title is up, so the callback can be added here. It captures locals by
  // reference and notes the bar at the very moment of the login, which a check between frames
  // could miss.
  FlowManager::Instance()->StartGameCallBack.Add([&] {
    login = engine::Time::time();
    atLogin = Bar();
  });
  EXPECT_EQ(harness->Click(kTapArea), Tap::Blocked) << "no taps before the set-up is done";
  // The set-up's one server request fetches the player's own referral code; it ends with that answer.
  std::optional<double> setUp;
  float atSetUp = 0;
  // The code appears when the server's answer is in, and the first sighting is kept. Bar and time
  // are taken together, as the bar's remaining run is worked out from both.
  ASSERT_TRUE(FramesUntil([&] {
    if (!setUp && Lanternfall::Platform::MyReferralCode::ReferralCode()) {
      setUp = engine::Time::time();
      atSetUp = Bar();
    }
    return Ready();
  })) << LogTail();
  ASSERT_TRUE(login.has_value());
  ASSERT_TRUE(setUp.has_value());
  EXPECT_LT(atLogin, 0.1f);
  // From there the bar moves at a fifth of its length per second: at 0.04 the remaining 0.96 takes
  // 4.8 s.
  EXPECT_NEAR(engine::Time::time() - *setUp, (1 - atSetUp) * 5, 2 * kFrameSeconds);
  EXPECT_FALSE(Title()->loadingBar->gameObject()->activeSelf());
  EXPECT_FALSE(Title()->loading->activeSelf());
  // The loading time runs from the bar's start to the end of the set-up.
  EXPECT_NEAR(engine::PlayerPrefs::GetFloat(GameOpening::LastLoadingTime), *setUp - start, 2 * kFrameSeconds);
  // With a very quick set-up the two-frame margin above would also accept a stored zero, so this
  // rules it out.
  EXPECT_GT(engine::PlayerPrefs::GetFloat(GameOpening::LastLoadingTime), 0.0f);

  // The post-login set-up started the platform services, the device id kept out of the log.
  EXPECT_EQ(Lanternfall::Platform::AdvertKitStandIn::userId(), "test-device-7f3a");
  EXPECT_EQ(Lanternfall::Platform::IAP::Instance()->initCounter(), 1);
  EXPECT_EQ(Count("AutoBind  force:False"), 1u);
  EXPECT_EQ(Count("Device Id <redacted>"), 1u);
  // Count() looks for the id inside every message, so a leak in any line of the run fails here.
  EXPECT_EQ(Count("test-device-7f3a"), 0u);
  std::vector<std::string> events;
  std::optional<std::string> finish;
  // The player.info events are left out, so the order compared below is that of the remaining ones
  // only.
  for (const auto& e : Lanternfall::Platform::VantServicesKitStandIn::pushedEvents()) {
    if (e.name == "loadingtimesfinish") finish = e.customDataJson;
    if (e.name != "player.info") events.push_back(e.name);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"loadingtimestart", "refercode", "loadingtimesfinish"}));
  // The local event log holds the bar's time in its "Loading" file, as the finish event has it.
  ASSERT_TRUE(finish.has_value());
  const auto finished = engine::json::JsonValue::Parse(*finish);
  const auto* duration = finished.Find("duration");
  ASSERT_NE(duration, nullptr);
  std::string local;
  engine::SaveWriter::Shared().Flush();  // the event files are written on the save writer's thread
  ASSERT_TRUE(engine::File::ReadAll(client.path() / "Profiles" / "Loading", local));
  // The whole file is compared, so a second entry or another line ending fails as well. The number
  // is formatted from the finish event's own duration, which ties the two records together.
  EXPECT_EQ(local, "loadingBarActiveTime:" + engine::text::FormatGeneral(duration->AsFloat(), 7) + "\r\n");
  // The player's own code came from the server before the deep link was asked for with it.
  const auto code = server->Service().Profile(ProfileId())->referralCode;
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(Lanternfall::Platform::MyReferralCode::ReferralCode(), code);
  EXPECT_EQ(engine::PlayerPrefs::GetString(ProfileId() + "_rc"), *code);
  ASSERT_EQ(Lanternfall::Platform::DeepLinkKitStandIn::requestCount(), 1);
  EXPECT_EQ(Lanternfall::Platform::DeepLinkKitStandIn::lastRequest().customParameters,
            (Lanternfall::Platform::DeepLinkKitStandIn::Parameters{{"uid", *code}}));
}

TEST_F(TitleTest, OnlyTheFirstTapCountsAndTheEpisodeLoadsFiveSecondsLater) {
  UpToTheTitle();
  ASSERT_TRUE(FramesUntil([&] { return Ready(); })) << LogTail();
  EXPECT_EQ(harness->Click(kTapArea), Tap::Tapped);
  const double tapped = engine::Time::time();
  EXPECT_TRUE(Title()->isClicked());
  // The second tap follows at once and the third at 4.8 s. If either restarted the delay, the load
  // would come later than five seconds after the first; the third would move it to about 9.8 s.
  harness->Click(kTapArea);
  FramesUntil([&] { return engine::Time::time() - tapped >= 4.8; });
  harness->Click(kTapArea);
  EXPECT_EQ(Lines("FlowManager:LoadEpisode"), 0u);
  ASSERT_TRUE(FramesUntil([&] { return Lines("FlowManager:LoadEpisode") > 0; }));
  EXPECT_NEAR(engine::Time::time() - tapped, 5.0, 3 * kFrameSeconds);
  ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetSceneByName(FlowManager::EpisodeLoadScene) != nullptr; }));
  EXPECT_EQ(Lines("FlowManager:LoadEpisode"), 1u);
  EXPECT_EQ(TrackersAfterwards("game_start", 1), 1u);
  EXPECT_EQ(Count("errorCode:"), 0u) << "the early-bird action went through" << LogTail();
  EXPECT_EQ(Lanternfall::Platform::Pollex::Instance().state(), Lanternfall::Platform::Pollex::State::GameStart);
  size_t starts = 0;
  for (const auto& e : Lanternfall::Platform::VantServicesKitStandIn::pushedEvents()) {
    if (e.name != "mobile.start") continue;
    ++starts;
    ASSERT_TRUE(e.customDataJson.has_value());
    const auto start = engine::json::JsonValue::Parse(*e.customDataJson);
    EXPECT_EQ(start.Find("custom_profile_id")->AsString(), ProfileId()) << "the logged-in profile";
    EXPECT_FALSE(ProfileId().empty());
  }
  EXPECT_EQ(starts, 1u) << "later taps on the title start nothing";
  const auto& level = FlowManager::Instance()->currentLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->season, 1);
  EXPECT_EQ(level->episode, 1);
}

TEST_F(TitleTest, FirstLoginTrackerGoesOncePerProfileAndOnlyWithAnIdentifier) {
  const struct {
    const char* facts;
    size_t trackers;
  } cases[] = {{R"("advertising_id": "38400000-8cf0-11bd-b23e-10b96e40000d")", 1}, {"", 0}};
  // Both cases run in one game with one profile: the first launches it, the second finds the title
  // already up. The count before each case is subtracted, since the server keeps the trackers of
  // the earlier one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.facts);
    DeviceFacts(c.facts);
    const size_t before = Trackers("marketing_id");
    GameOpening* title = nullptr;
    if (!Title()) UpToTheTitle();
    ASSERT_TRUE(FramesUntil([&] { return Ready(); })) << LogTail();
    title = Title();
    title->TryToSendFirstLogin();
    Seconds(0.2);
    title->TryToSendFirstLogin();  // a second ask of the same run
    Seconds(0.2);
    const std::string key = std::string(GameOpening::FirstLoginKeyPrefix) + ProfileId();
    ASSERT_FALSE(ProfileId().empty());
    EXPECT_EQ(TrackersAfterwards("marketing_id", before + c.trackers) - before, c.trackers);
    // The key marks the profile as reported, so it may exist only where a tracker was sent;
    // without an identifier nothing is stored.
    EXPECT_EQ(engine::PlayerPrefs::HasKey(key), c.trackers == 1);
    if (c.trackers) {
      EXPECT_EQ(engine::PlayerPrefs::GetString(key), "38400000-8cf0-11bd-b23e-10b96e40000d");
      const auto taken = server->Service().Trackers();
      ASSERT_FALSE(taken.empty());
      // Both sides are parsed, so spacing in the sent text does not matter.
      EXPECT_EQ(engine::json::JsonValue::Parse(taken.back().tracker),
                engine::json::JsonValue::Parse(R"({"name":"marketing_id","content":{"s_t":"FirstLoginTrackerContent",)"
                                               R"("acq_marketing_id":"38400000-8cf0-11bd-b23e-10b96e40000d"}})"));
      EXPECT_EQ(taken.back().profileId, ProfileId());
    }
    // Without this the second case would find the profile already marked, and its zero trackers
    // would prove nothing about the missing identifier.
    engine::PlayerPrefs::DeleteKey(key);
  }
}

// Each story step the player reads is saved, then reported to the analytics
// as a chapter game mode at the saved position.
TEST_F(TitleTest, ASavedStoryStepGoesToTheAnalyticsAsAChapterMode) {
  UpToTheTitle();
  ASSERT_TRUE(FramesUntil([&] { return Ready(); })) << LogTail();
  harness->Click(kTapArea);
  ASSERT_TRUE(FramesUntil([] { return StoryStands(); }));
  EnsureEventSystem();
  auto modes = [] {
    std::vector<std::string> found;
    for (const auto& e : Lanternfall::Platform::VantServicesKitStandIn::pushedEvents())
      if (e.name == "player.mode" && e.customDataJson) found.push_back(*e.customDataJson);
    return found;
  };
  // Nothing may be reported before a step is read, so the first event found below belongs to the
  // reading.
  EXPECT_TRUE(modes().empty());
  // Either dialog may be showing, so both boxes are tried and the first tap that lands ends the
  // round. One round goes before each frame until an event appears.
  ASSERT_TRUE(FramesUntil([&] {
    for (const char* box : {"SayDialog/DialogInput", "NarrativeDialog/DialogInput"})
      if (harness->Click(box) == Tap::Tapped) break;
    return !modes().empty();
  })) << LogTail();
  const auto progression = Lanternfall::Data::DataCenter::Instance().PlayerProgression();
  ASSERT_NE(progression, nullptr);
  const auto mode = engine::json::JsonValue::Parse(modes().front());
  EXPECT_EQ(mode.Find("playingMode")->AsString(), "Chapter");
  // Season, episode and command id joined by dashes: season 1, episode 1, command 12 gives
  // "1-1-12".
  EXPECT_EQ(mode.Find("rank")->AsString(), std::to_string(progression->currentSeason()) + "-" +
                                               std::to_string(progression->currentEpisode()) + "-" +
                                               std::to_string(progression->currentCommandId()));
}

TEST_F(TitleTest, HomeWhileTheTitleShowsResetsItInPlaceAndLogsInAgain) {
  UpToTheTitle();
  ASSERT_TRUE(FramesUntil([&] { return Ready(); })) << LogTail();
  // The handle is kept across the reset, to compare with the title looked up afterwards.
  engine::Handle<GameOpening> title = Title();
  FlowManager::Instance()->GoHome(0);
  // No frame has run since GoHome(0), so these checks show that the reset happens within the call
  // itself.
  EXPECT_FALSE(title->hint->activeSelf());
  EXPECT_TRUE(title->loading->activeSelf());
  EXPECT_TRUE(title->loadingBar->gameObject()->activeSelf()) << "the bar starts again";
  EXPECT_EQ(harness->Click(kTapArea), Tap::Blocked);
  ASSERT_TRUE(FramesUntil([&] { return Ready(); })) << LogTail();
  EXPECT_EQ(Title(), title.Get()) << "the same title, no scene load";
  EXPECT_EQ(Lines("FlowManager:RestartGame"), 1u);
  EXPECT_EQ(harness->Click(kTapArea), Tap::Tapped);
}

TEST_F(TitleTest, HomeFromTheStoryReturnsToATitleThatLogsInAgainAndTakesTaps) {
  UpToTheTitle();
  ASSERT_TRUE(FramesUntil([&] { return Ready(); })) << LogTail();
  harness->Click(kTapArea);
  ASSERT_TRUE(FramesUntil([] { return StoryStands(); }));
  Lanternfall::UI::PauseView* pause = Lanternfall::UI::PauseView::GetView();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->gameObject()->activeInHierarchy()) << "the story shows its menu button";
  EnsureEventSystem();
  pause->OnGoBackHome();
  // One frame lets the way home begin; input must then stay off until the title is up, so that no
  // tap lands in between.
  Frame();
  EXPECT_FALSE(engine::InputSwitch::IsInputEnabled());
  ASSERT_TRUE(FramesUntil([this] { return Title() != nullptr; }));
  Frame();
  EXPECT_TRUE(engine::InputSwitch::IsInputEnabled()) << "input is back on at the title";
  ASSERT_TRUE(FramesUntil([&] { return Ready(); })) << LogTail();
  EXPECT_EQ(Lines("FlowManager:RestartGame"), 1u) << "a title reached from the story logs in again";
  // The one StartGame is from the first login. A second would mean the return had gone through the
  // start-up path instead of the restart.
  EXPECT_EQ(Lines("FlowManager:StartGame"), 1u);
  EXPECT_EQ(harness->Click(kTapArea), Tap::Tapped);
  EXPECT_TRUE(Title()->isClicked());
}

}  // namespace
