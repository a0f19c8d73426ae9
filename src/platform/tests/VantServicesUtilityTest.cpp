#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DeviceInfo.h"
#include "engine/tests/TestSupport.h"
#include "engine/time/Time.h"
#include "platform/kits/VantServicesKitStandIn.h"
#include "platform/services/VantServicesUtility.h"
#include "platform/services/vantservices/PlatformHelper.h"
#include "platform/services/vantservices/VantServicesException.h"

namespace {

using Lanternfall::Platform::VantServicesKitStandIn;
using Lanternfall::Platform::VantServicesUtility;
using State = VantServicesUtility::State;
using engine::json::JsonValue;
// Length of one tick in seconds. The measured waits may be off by two of these, since starts and
// ends are seen only at whole frames.
constexpr double kFrame = 1.0 / 60;
constexpr const char* kAppId = "0b9d6a52-7e31-4c0f-8d2a-5f6e1c3b9a47";

// The members are public because the lambdas in the closing test reach them through a reference to
// this base class, which C++ refuses for protected members even inside a derived test.
class VantServicesUtilityTest : public ::testing::Test {
 public:
  void SetUp() override {
    VantServicesKitStandIn::Reset();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded. The configuration and device id tests expect these exact values.
    std::ofstream(dir.path() / "device.json")
        << R"({"model": "Pixel 7", "operating_system": "Android OS 13 / API-33", "device_id": "dev-42",)"
        << R"( "app_version": "1.4.2", "version_code": 37})";
    ASSERT_TRUE(engine::DeviceInfo::Load(dir.path() / "device.json"));
  }
  void TearDown() override {
    engine::DeviceInfo::Reset();
    VantServicesKitStandIn::Reset();
  }

  // Makes a new keeper if the last one was destroyed. Tests therefore call this each time and
  // don't hold on to a reference across a DestroyImmediate.
  VantServicesUtility& Keeper() { return VantServicesUtility::Instance(); }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick();
  }
  // Ticks until the condition holds (at most a minute of frames); false if it never does.
  bool TickUntil(const std::function<bool()>& condition) {
    // The condition is checked before each tick, so one that already holds costs no frame. The
    // check after the loop covers the last of the 3600 ticks.
    for (int i = 0; i < 60 * 60; ++i) {
      if (condition()) return true;
      engine.Tick();
    }
    return condition();
  }
  // Initialises with session attempts that wait to be answered.
  void StartPending() {
    // Has to come before Initialize, which starts the first attempt itself.
    VantServicesKitStandIn::SetAutoOpenSessions(false);
    Keeper().Initialize(kAppId, VantServicesUtility::GameVersion::Full, 0);
  }
  void Connect() {
    StartPending();
    // The answer alone changes nothing in the keeper, whose state moves in the tick that follows.
    // A failed ASSERT here leaves only this helper, and the test goes on.
    ASSERT_TRUE(VantServicesKitStandIn::AnswerSession(true));
    Tick();
    ASSERT_EQ(Keeper().state(), State::Connected);
  }
  size_t Calls(const std::string& entry) const {
    size_t n = 0;
    for (const auto& call : VantServicesKitStandIn::calls()) n += call == entry;
    return n;
  }
  // Compares the whole message, and the log covers the test from its start. A test that loops over
  // cases can expect a count of 1 only if each case logs a different text.
  size_t Lines(engine::LogLevel level, const std::string& text) {
    size_t n = 0;
    for (const auto& line : log.lines()) n += line.level == level && line.message == text;
    return n;
  }
  std::vector<std::string> PushedNames() const {
    std::vector<std::string> names;
    for (const auto& e : VantServicesKitStandIn::pushedEvents()) names.push_back(e.name);
    return names;
  }
  static JsonValue Data(const std::string& key, const std::string& value) {
    JsonValue data = JsonValue::MakeObject();
    data.Set(key, value);
    return data;
  }

  // Members are destroyed from last to first, so the log capture ends before the engine, and the
  // folder is removed after both.
  engine::test::TempDir dir;
  engine::Engine engine;
  engine::test::LogCapture log;
};

TEST_F(VantServicesUtilityTest, TheVersionTextIsTheMemberNameAndBetaCarriesItsNumber) {
  // The number counts for Beta alone: Full with 7 stays "Full", while Beta with 0 still shows it
  // as "Beta0".
  struct Case {
    VantServicesUtility::GameVersion version;
    uint32_t beta;
    const char* text;
  } cases[] = {
      {VantServicesUtility::GameVersion::Full, 0, "Full"},
      {VantServicesUtility::GameVersion::Full, 7, "Full"},
      {VantServicesUtility::GameVersion::Beta, 12, "Beta12"},
      {VantServicesUtility::GameVersion::Beta, 0, "Beta0"},
      {VantServicesUtility::GameVersion::UAT, 3, "UAT"},
      {VantServicesUtility::GameVersion::FreeWeekend, 0, "FreeWeekend"},
  };
  for (const auto& c : cases) EXPECT_EQ(VantServicesUtility::GetGameVersionStr(c.version, c.beta), c.text);
}

TEST_F(VantServicesUtilityTest, ConfigurationCarriesTheAppTheBuildTheVersionAndTheDeviceFacts) {
  Keeper().Initialize(kAppId, VantServicesUtility::GameVersion::Beta, 12);
  EXPECT_EQ(Lines(engine::LogLevel::Info, std::string("DoInitialize ") + kAppId), 1u);
  EXPECT_EQ(Keeper().state(), State::Initialized) << "configured before Initialize returns";

  const auto& config = VantServicesKitStandIn::configuration();
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->applicationId, kAppId);
  // The app version and the version code from device.json, joined by a dot: "1.4.2" and 37.
  EXPECT_EQ(config->applicationBuildId, "1.4.2.37");
  EXPECT_EQ(config->gameVersion, "Beta12");
  EXPECT_EQ(config->eventTypesForSaveGame, 0u);
  rapidjson::Document custom;
  custom.Parse(config->gameStartCustomData.c_str());
  ASSERT_TRUE(custom.IsObject()) << config->gameStartCustomData;
  EXPECT_EQ(custom.MemberCount(), 2u);
  EXPECT_STREQ(custom["osVersion"].GetString(), "Android OS 13 / API-33");
  EXPECT_STREQ(custom["hardware"].GetString(), "Pixel 7");
  EXPECT_EQ(config->gameStartCustomData.find("\": "), std::string::npos) << "compact";

  const auto& calls = VantServicesKitStandIn::calls();
  // Guards the fixed indexes below. Only the first two calls and the last are tied to a place.
  // Configuring is merely counted, so other library calls may come in between.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "initializeSdk");
  EXPECT_EQ(calls[1], "injectActivityJava");
  EXPECT_EQ(Calls("configureSdk"), 1u);
  EXPECT_EQ(calls.back(), "createSession") << "the first attempt starts inside Initialize";
}

TEST_F(VantServicesUtilityTest, WithoutAConfiguredLibraryEventsAreDroppedAndClosingDoesNothing) {
  // Four ways to end up without a configured library: never asked, refused by result code, not
  // reachable, and failing while the configuration object is built. All must leave the keeper in
  // the same state.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool initialize;
  } cases[] = {
      {"before Initialize", [] {}, false},
      {"configuration refused", [] { VantServicesKitStandIn::SetConfigureResult(1); }, true},
      {"library unreachable", [] { VantServicesKitStandIn::SetReachable(false); }, true},
      {"configuration object refused", [] { VantServicesKitStandIn::FailEntry("GameConfig"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VantServicesKitStandIn::Reset();
    // A log of its own for each case, because the shared one would still hold the warning of the
    // case before.
    engine::test::LogCapture caseLog;
    c.arrange();
    if (c.initialize) EXPECT_NO_THROW(Keeper().Initialize(kAppId, VantServicesUtility::GameVersion::Full, 0));
    Tick(3);
    // In this state an event gets a warning and is dropped. Once the library is configured, the
    // same call would put it in the queue.
    Keeper().SendEventCustom("loadingtimestart", Data("connecttype", "Wifi"));
    EXPECT_EQ(Keeper().state(), State::Invaild);
    EXPECT_TRUE(Keeper().queuedEvents().empty());
    EXPECT_FALSE(Keeper().ProfileID().has_value());
    EXPECT_TRUE(caseLog.Contains(engine::LogLevel::Warning, "vant services is not connected!  state : Invaild"));
    EXPECT_EQ(Calls("createSession"), 0u);

    // Makes the library reachable again, so that missing closing calls show the keeper's own
    // decision and not a library that couldn't be called.
    VantServicesKitStandIn::SetReachable(true);
    // Also gives the next case a new keeper.
    engine::Object::DestroyImmediate(Keeper().gameObject());
    EXPECT_EQ(Calls("deleteSession"), 0u);
    EXPECT_EQ(Calls("uninitializeSdk"), 0u);
  }
}

TEST_F(VantServicesUtilityTest, ARefusedConfigurationIsNotLoggedAsAnError) {
  VantServicesKitStandIn::SetConfigureResult(1);
  Keeper().Initialize(kAppId, VantServicesUtility::GameVersion::Full, 0);
  Tick(2);
  // Goes through the whole log, so an error from the two frames after Initialize would fail the
  // test as well.
  for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
}

TEST_F(VantServicesUtilityTest, EventsWaitingForTheFirstSessionGoOutInOrderInTheFrameItOpens) {
  StartPending();
  JsonValue full = JsonValue::MakeObject();
  full.Set("connecttype", "Wifi");
  // 1.5 is exact in binary, so the float can be compared as a double after the trip through JSON.
  full.Set("duration", 1.5f);
  full.Set("count", 3);
  // A member whose value is null is kept and written as null, unlike an event whose whole data is
  // null, which goes out with its name only.
  full.Set("missing", JsonValue());
  Keeper().SendEventCustom("first", full);
  Keeper().SendEventCustom("second", JsonValue());
  Keeper().SendEventCustom("third", JsonValue::MakeObject());
  // The warning doesn't mean the event is lost: all three are in the queue as well.
  EXPECT_EQ(Lines(engine::LogLevel::Warning, "vant services is not connected!  state : Initialized"), 3u);
  ASSERT_EQ(Keeper().queuedEvents().size(), 3u);
  EXPECT_TRUE(Keeper().queuedEvents()[1].data.IsNull()) << "none stays none in the queue";
  Tick(30);
  EXPECT_TRUE(VantServicesKitStandIn::pushedEvents().empty());

  // Set before the answer, so the session that opens already carries this id.
  VantServicesKitStandIn::SetProfileId("4a8f0c1e-92d3-4b67-a5e0-7c3d1f9b2e68");
  ASSERT_TRUE(VantServicesKitStandIn::AnswerSession(true));
  // A single tick both opens the session and sends the whole queue.
  Tick();
  EXPECT_EQ(Keeper().state(), State::Connected);
  EXPECT_EQ(PushedNames(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_TRUE(Keeper().queuedEvents().empty());
  // With the session open the event is pushed inside the call, without a tick.
  Keeper().SendEventCustom("fourth", Data("k", "v"));
  EXPECT_EQ(PushedNames(), (std::vector<std::string>{"first", "second", "third", "fourth"}));

  const auto& pushed = VantServicesKitStandIn::pushedEvents();
  ASSERT_TRUE(pushed[0].customDataJson.has_value());
  rapidjson::Document data;
  data.Parse(pushed[0].customDataJson->c_str());
  ASSERT_TRUE(data.IsObject()) << *pushed[0].customDataJson;
  EXPECT_STREQ(data["connecttype"].GetString(), "Wifi");
  EXPECT_DOUBLE_EQ(data["duration"].GetDouble(), 1.5);
  EXPECT_EQ(data["count"].GetInt(), 3);
  EXPECT_TRUE(data["missing"].IsNull());
  // None of the values holds a space or a line break, so finding one would mean the text isn't
  // compact.
  EXPECT_EQ(pushed[0].customDataJson->find_first_of(" \n"), std::string::npos);
  EXPECT_FALSE(pushed[1].customDataJson.has_value()) << "no data: the name only";
  EXPECT_FALSE(pushed[2].customDataJson.has_value()) << "empty data: the name only";
  EXPECT_EQ(pushed[3].customDataJson, std::optional<std::string>(R"({"k":"v"})"));

  EXPECT_EQ(Keeper().ProfileID(), std::optional<std::string>("4a8f0c1e-92d3-4b67-a5e0-7c3d1f9b2e68"));
  EXPECT_EQ(Lines(engine::LogLevel::Info, "Pollex ProfileID : 4a8f0c1e-92d3-4b67-a5e0-7c3d1f9b2e68"), 1u);
}

TEST_F(VantServicesUtilityTest, FailedAttemptsWaitLongerEachTimeAndAnOpenedSessionStartsTheCountOver) {
  StartPending();
  // Answers the pending attempt and measures the wait until the keeper tries again.
  auto failAndWait = [&]() -> double {
    EXPECT_TRUE(VantServicesKitStandIn::AnswerSession(false));
    Tick();
    EXPECT_EQ(Keeper().state(), State::Disconnected);
    const double failedAt = engine::Time::time();
    EXPECT_TRUE(TickUntil([] { return VantServicesKitStandIn::pendingSessions() > 0; }));
    return engine::Time::time() - failedAt;
  };
  // Each failure in a row adds five seconds to the wait: 5, 10, then 15.
  EXPECT_NEAR(failAndWait(), 5.0, 2 * kFrame);
  EXPECT_NEAR(failAndWait(), 10.0, 2 * kFrame);
  EXPECT_NEAR(failAndWait(), 15.0, 2 * kFrame);
  for (int count = 1; count <= 3; ++count) {
    EXPECT_EQ(Lines(engine::LogLevel::Warning, "VantServicesUtility Reauth!!!!! Count: " + std::to_string(count)), 1u);
  }
  // An event sent between attempts is kept too, and goes out when the next session opens.
  Keeper().SendEventCustom("while-away", JsonValue());
  EXPECT_EQ(Lines(engine::LogLevel::Warning, "vant services is not connected!  state : Disconnected"), 1u);

  ASSERT_TRUE(VantServicesKitStandIn::AnswerSession(true));
  Tick();
  EXPECT_EQ(Keeper().state(), State::Connected);
  EXPECT_EQ(Keeper().retryCounter(), 0u);
  EXPECT_EQ(PushedNames(), (std::vector<std::string>{"while-away"}));
  const auto profile = Keeper().ProfileID();

  // The session is lost: the next wait is 5 s again, and the profile id stays.
  VantServicesKitStandIn::FailSessionExtension();
  Tick();
  EXPECT_EQ(Lines(engine::LogLevel::Warning, "AuthenticationNotificationType.SessionExtensionFailed"), 1u);
  EXPECT_EQ(Keeper().state(), State::Disconnected);
  EXPECT_EQ(Keeper().ProfileID(), profile);
  const double lostAt = engine::Time::time();
  ASSERT_TRUE(TickUntil([] { return VantServicesKitStandIn::pendingSessions() > 0; }));
  // The opened session had set the counter back to 0, so this loss counts as the first failure
  // again and not as the fourth, which would wait 20 s.
  EXPECT_NEAR(engine::Time::time() - lostAt, 5.0, 2 * kFrame);
  // The first attempt, three retries after failures and one after the loss.
  EXPECT_EQ(Calls("createSession"), 5u);
}

TEST_F(VantServicesUtilityTest, EachExtensionFailureOfTheOldListenerAddsALongerRetryThatEndsOnceConnected) {
  Connect();
  VantServicesKitStandIn::FailSessionExtension();
  VantServicesKitStandIn::FailSessionExtension();
  Tick(2);  // one notification a frame
  EXPECT_EQ(Lines(engine::LogLevel::Warning, "AuthenticationNotificationType.SessionExtensionFailed"), 2u);
  // Both retries are now running side by side, one waiting 5 s and the other 10 s.
  EXPECT_EQ(Keeper().retryCounter(), 2u);

  // The shorter retry gets there first and makes the second createSession call of the test.
  ASSERT_TRUE(TickUntil([] { return VantServicesKitStandIn::pendingSessions() > 0; }));
  ASSERT_TRUE(VantServicesKitStandIn::AnswerSession(true));
  Tick();
  EXPECT_EQ(Keeper().state(), State::Connected);
  // 720 frames are 12 s, enough for the longer retry to wake. It must see the open session and
  // stop without a third createSession.
  Tick(12 * 60);  // past the second retry's 10 s
  EXPECT_EQ(Calls("createSession"), 2u) << "the longer retry found the session open";
  EXPECT_EQ(Keeper().state(), State::Connected);
}

TEST_F(VantServicesUtilityTest, OtherNotificationsChangeNothing) {
  Connect();
  for (int type : {0, 1, 2, 4}) VantServicesKitStandIn::Notify(type);
  // Ten seconds is longer than the 5 s wait of a first retry, so one started by mistake would show
  // as a second createSession.
  Tick(10 * 60);
  EXPECT_EQ(Keeper().state(), State::Connected);
  EXPECT_EQ(Calls("createSession"), 1u);
  EXPECT_EQ(Keeper().retryCounter(), 0u);
}

TEST_F(VantServicesUtilityTest, ARefusedPushIsLoggedAndLost) {
  // Any of these results means the push was refused. The keeper logs the matching name as an error
  // and throws nothing to the sender.
  struct Case {
    int result;
    const char* name;
  } cases[] = {{1, "ContextCreationInvalid"},
               {2, "ContextCreationButAlreadyExist"},
               {3, "ContextDeletionButDoesNotExist"},
               {4, "PopEndOfGameCalled"}};
  Connect();
  for (const auto& c : cases) {
    VantServicesKitStandIn::SetPushResult(c.result);
    Keeper().SendEventCustom("refused", Data("k", "v"));
    EXPECT_EQ(Lines(engine::LogLevel::Error, std::string("vant services push event failed  ") + c.name), 1u);
  }
  EXPECT_TRUE(Keeper().queuedEvents().empty());
  // Pushes would succeed from here on, so an event kept for another try would turn up in the ten
  // seconds that follow.
  VantServicesKitStandIn::SetPushResult(0);
  Tick(10 * 60);
  EXPECT_TRUE(VantServicesKitStandIn::pushedEvents().empty()) << "never sent again";
}

TEST_F(VantServicesUtilityTest, ALibraryErrorOfAPushReachesTheSenderButNotTheQueueBehindIt) {
  Connect();
  VantServicesKitStandIn::FailEntry("pushEvent");
  // A sender with an open session gets the exception itself, unlike a refused result, which is
  // only logged.
  EXPECT_THROW(Keeper().SendEventCustom("direct", JsonValue()), VantServices::VantServicesException);

  // Waiting events go out one by one; one the library throws on is logged, the rest still go.
  VantServicesKitStandIn::Reset();
  engine::Object::DestroyImmediate(Keeper().gameObject());
  StartPending();
  Keeper().SendEventCustom("a", JsonValue());
  Keeper().SendEventCustom("b", JsonValue());
  // Fails while the event object is built, before any push, and stays in force for both waiting
  // events.
  VantServicesKitStandIn::FailEntry("EventInfoCustom");
  ASSERT_TRUE(VantServicesKitStandIn::AnswerSession(true));
  Tick();
  EXPECT_EQ(Keeper().state(), State::Connected);
  EXPECT_TRUE(Keeper().queuedEvents().empty());
  // Errors while the queue is sent don't count as a failed session, so the keeper stays connected
  // and no retry starts.
  EXPECT_EQ(Keeper().retryCounter(), 0u);
  size_t errors = 0;
  for (const auto& line : log.lines()) errors += line.level == engine::LogLevel::Error;
  // The log covers the whole test, so these are one error each for a and b, and the direct send
  // above added none.
  EXPECT_EQ(errors, 2u);
}

TEST_F(VantServicesUtilityTest, ALibraryErrorWhileOpeningEndsTheAttemptWithoutARetry) {
  VantServicesKitStandIn::FailEntry("createSession");
  Keeper().Initialize(kAppId, VantServicesUtility::GameVersion::Full, 0);
  // Thirty seconds would cover a first retry several times over. An attempt that throws leaves the
  // state at Initialized, while one answered with a failure goes to Disconnected and is tried
  // again.
  Tick(30 * 60);
  EXPECT_EQ(Keeper().state(), State::Initialized);
  EXPECT_EQ(Keeper().retryCounter(), 0u);
  // The library is still configured, so events keep waiting although no attempt is running.
  Keeper().SendEventCustom("held", JsonValue());
  EXPECT_EQ(Keeper().queuedEvents().size(), 1u);
}

TEST_F(VantServicesUtilityTest, ClosingTheAppEndsTheSessionThenTheLibraryByState) {
  struct Case {
    const char* name;
    std::function<void(VantServicesUtilityTest&)> arrange;
    // The last two library calls expected after closing. For the two states without a session,
    // createSession right before uninitializeSdk shows that no deleteSession came between them.
    std::vector<std::string> tail;
  } cases[] = {
      {"Connected", [](VantServicesUtilityTest& t) { t.Connect(); }, {"deleteSession", "uninitializeSdk"}},
      {"Initialized", [](VantServicesUtilityTest& t) { t.StartPending(); }, {"createSession", "uninitializeSdk"}},
      {"Disconnected",
       [](VantServicesUtilityTest& t) {
         t.StartPending();
         VantServicesKitStandIn::AnswerSession(false);
         t.Tick();
       },
       {"createSession", "uninitializeSdk"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VantServicesKitStandIn::Reset();
    c.arrange(*this);
    // The case name doubles as the expected state text, which confirms that the arrangement
    // reached that state.
    EXPECT_STREQ(VantServicesUtility::ToString(Keeper().state()), c.name);
    Keeper().SendEventCustom("unsent", JsonValue());
    // Counted after the send, because the connected case pushes its event at once. The other two
    // leave it in the queue, where closing drops it.
    const size_t pushed = VantServicesKitStandIn::pushedEvents().size();
    // Stands for closing the app. It also lets the next case begin with a new keeper.
    engine::Object::DestroyImmediate(Keeper().gameObject());
    const auto& calls = VantServicesKitStandIn::calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()), c.tail);
    EXPECT_EQ(VantServicesKitStandIn::pushedEvents().size(), pushed) << "queued events are dropped unsent";
  }
}

TEST_F(VantServicesUtilityTest, TheKeeperLivesOnItsOwnObjectAcrossScenesAndIsRemadeWhenDestroyed) {
  // An empty scene, needed only so that loading it takes the place of the current one.
  engine::SceneManager::Register("KeeperNext", [](engine::Scene&) {});
  VantServicesUtility* keeper = &Keeper();
  EXPECT_EQ(keeper->gameObject()->name(), "VantServicesUtility");
  Connect();
  engine::SceneManager::LoadScene("KeeperNext");
  Tick(2);
  EXPECT_EQ(&Keeper(), keeper);
  EXPECT_EQ(Keeper().state(), State::Connected);

  engine::Object::DestroyImmediate(keeper->gameObject());
  // The state is compared and not the address, since a new keeper could be given the memory of the
  // old one.
  EXPECT_EQ(Keeper().state(), State::Invaild) << "a new keeper";
}

TEST_F(VantServicesUtilityTest, SessionInfoIsGivenOnlyWhileConnected) {
  std::unique_ptr<VantServices::SessionInfo> info;
  // With the attempt unanswered the call returns false and leaves the caller's pointer null.
  StartPending();
  EXPECT_FALSE(Keeper().TryGetSessionInfo(info));
  EXPECT_EQ(info, nullptr);
  VantServicesKitStandIn::SetProfileId("9e2b7c40-15af-4d83-b6c1-0a4f8d3e7b21");
  VantServicesKitStandIn::AnswerSession(true);
  Tick();
  ASSERT_TRUE(Keeper().TryGetSessionInfo(info));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->getProfileId().getTextUtf8(), "9e2b7c40-15af-4d83-b6c1-0a4f8d3e7b21");
}

TEST_F(VantServicesUtilityTest, TheDeviceIdComesFromTheLibraryWithoutASession) {
  // Works without Initialize. Until a test sets an id, the answer is the device_id from
  // device.json.
  EXPECT_EQ(VantServices::PlatformHelper::getDeviceId()->getUtf8(), "dev-42");
  VantServicesKitStandIn::SetDeviceId("lib-device");
  EXPECT_EQ(VantServices::PlatformHelper::getDeviceId()->getUtf8(), "lib-device");
  VantServicesKitStandIn::SetReachable(false);
  // With the library out of reach the call throws and doesn't fall back to the id in the device
  // file.
  EXPECT_THROW(VantServices::PlatformHelper::getDeviceId(), VantServices::VantServicesException);
}

}  // namespace
