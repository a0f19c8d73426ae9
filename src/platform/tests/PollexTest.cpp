// The analytics facade, its event builders and the local event log, checked
// as the services library's stand-in receives the events (their custom data
// read back with RapidJSON) and as the event files lie on disk.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/device/DeviceInfo.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/io/SaveWriter.h"
#include "engine/tests/TestSupport.h"
#include "engine/time/Time.h"
#include "platform/analytics/Pollex.h"
#include "platform/analytics/PollexCommon.h"
#include "platform/analytics/PollexLocal.h"
#include "platform/kits/VantServicesKitStandIn.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "platform/services/VantServicesUtility.h"
#include "platform/social/MyReferralCode.h"

namespace {

using namespace Lanternfall::Platform;
using engine::json::JsonValue;
constexpr const char* kAppId = "0b9d6a52-7e31-4c0f-8d2a-5f6e1c3b9a47";
constexpr const char* kAdvertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";

class PollexTest : public ::testing::Test {
 public:
  void SetUp() override {
    VantServicesKitStandIn::Reset();
    VantServicesKitStandIn::SetDeviceId("dev-42");
    Facts(std::string(R"(, "advertising_id": ")") + kAdvertisingId + "\"");
    engine::DataFolders::SetPersistent(dir.path() / "data");
    PollexLocal::DeleteInstance();
  }
  void TearDown() override {
    // Pending writes must land before the persistent folder is unset here and the temporary folder
    // is deleted with the fixture's members.
    engine::SaveWriter::Shared().Flush();
    PollexLocal::DeleteInstance();
    engine::DataFolders::SetPersistent({});
    engine::DeviceInfo::Reset();
    engine::Input::Reset();
    VantServicesKitStandIn::Reset();
    MyReferralCode::SetReferralCode(std::nullopt);
  }

  // The text is spliced in before the closing brace, so it must be empty or begin with a comma, as
  // in `, "advertising_id": "..."`. Each call replaces the whole file and loads it again.
  void Facts(const std::string& members) {
    std::ofstream(dir.path() / "device.json")
        << R"({"model": "Pixel 7", "app_version": "1.4.2", "version_code": 37)" << members << "}";
    ASSERT_TRUE(engine::DeviceInfo::Load(dir.path() / "device.json"));
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Tick();
  }
  void TickSeconds(double seconds) {
    // Measured on the engine's clock, not the wall clock. The loop ends on the first frame at or
    // past the target, so it can overshoot by part of a frame.
    const double end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) engine->Tick();
  }
  // Input is handed over in the input phase of a frame.
  void TouchOneFrame() {
    // The handler lives for a single tick, so later frames get no touch from it.
    auto token = engine->onInput.Add([] { engine::Input::SetTouches({engine::Touch{}}); });
    Tick();
    engine->onInput.Remove(token);
  }
  // A new run: the facade and the session keeper die with the old engine.
  void Restart() {
    engine.reset();
    VantServicesKitStandIn::Reset();
    VantServicesKitStandIn::SetDeviceId("dev-42");
    engine = std::make_unique<engine::Engine>();
  }
  // Initialised, with the session open and the advertising identifier answered.
  void Connected() {
    Pollex::Instance().Initialize(kAppId);
    // "player.info" goes out once the session is open and the identifier has answered, so its
    // arrival marks both. The limit of ten frames turns a missing event into a failed check below
    // instead of an endless loop.
    for (int i = 0; i < 10 && Pushed("player.info").empty(); ++i) Tick();
    ASSERT_EQ(VantServicesUtility::Instance().state(), VantServicesUtility::State::Connected);
  }
  void Playing() {
    Connected();
    Pollex::Instance().SendEventStartGame();
  }

  // The custom data of every pushed event of that name, parsed; a null
  // document for an event pushed with its name only.
  static std::vector<std::shared_ptr<rapidjson::Document>> Pushed(const std::string& name) {
    // RapidJSON documents can be moved but not copied; shared pointers keep the returned list
    // copyable.
    std::vector<std::shared_ptr<rapidjson::Document>> found;
    for (const auto& e : VantServicesKitStandIn::pushedEvents()) {
      if (e.name != name) continue;
      auto doc = std::make_shared<rapidjson::Document>();
      if (e.customDataJson) {
        doc->Parse(e.customDataJson->c_str());
        EXPECT_FALSE(doc->HasParseError()) << *e.customDataJson;
        // The two searches look for a space after a colon or a comma: `{"a": 1, "b": 2}` fails
        // both, `{"a":1,"b":2}` passes.
        EXPECT_EQ(e.customDataJson->find("\": "), std::string::npos) << "compact: " << *e.customDataJson;
        EXPECT_EQ(e.customDataJson->find(", \""), std::string::npos) << "compact: " << *e.customDataJson;
      }
      found.push_back(doc);
    }
    return found;
  }
  // Causes come back in the order they were pushed, so comparing the whole list checks both number
  // and order. Each "mobile.stop" event must carry a string "stopCause".
  static std::vector<std::string> StopCauses() {
    std::vector<std::string> causes;
    for (const auto& doc : Pushed("mobile.stop")) causes.push_back((*doc)["stopCause"].GetString());
    return causes;
  }
  // Counts lines whose level and whole message both match; a line that merely contains the text is
  // not counted.
  size_t Lines(engine::LogLevel level, const std::string& text) {
    size_t n = 0;
    for (const auto& line : log.lines()) n += line.level == level && line.message == text;
    return n;
  }
  // The files are written on the save writer's thread: what was sent is in them first.
  std::filesystem::path EventFile(const std::string& name) const {
    engine::SaveWriter::Shared().Flush();
    return dir.path() / "data" / "Profiles" / name;
  }

  // Members are destroyed in reverse order, so the folder outlives the engine that writes into it.
  engine::test::TempDir dir;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  engine::test::LogCapture log;
};

TEST_F(PollexTest, TheStartConfiguresTheFullVersionAndReportsTheAdvertisingIdentifierOnceASessionOpens) {
  const struct {
    const char* name;
    std::string facts;
    std::string marketingId;
    engine::LogLevel level;
    std::string line;
  } cases[] = {
      {"identifier", std::string(R"(, "advertising_id": ")") + kAdvertisingId + "\"", kAdvertisingId,
       engine::LogLevel::Info, std::string("AdvertisingIdentifier ") + kAdvertisingId},
      {"none on the device", "", "00000000-0000-0000-0000-000000000000", engine::LogLevel::Error,
       std::string("Request GAID/IDFA error : ") + AdvertisingIdentifier::kNoIdentifier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // A capture of its own for each case keeps the count below to this run, while the fixture's
    // capture spans both.
    engine::test::LogCapture caseLog;
    Facts(c.facts);
    // With sessions held back, the identifier can answer first and its event has to wait. That
    // makes the queueing visible before AnswerSession lets it through.
    VantServicesKitStandIn::SetAutoOpenSessions(false);
    Pollex::Instance().Initialize(kAppId);
    EXPECT_EQ(Pollex::Instance().state(), Pollex::State::Initialized);
    ASSERT_TRUE(VantServicesKitStandIn::configuration().has_value());
    EXPECT_EQ(VantServicesKitStandIn::configuration()->applicationId, kAppId);
    EXPECT_EQ(VantServicesKitStandIn::configuration()->gameVersion, "Full");
    // Frames for the identifier's answer to arrive while the session is still unanswered.
    Tick(5);
    EXPECT_TRUE(Pushed("player.info").empty()) << "waits in the queue for the session";
    ASSERT_TRUE(VantServicesKitStandIn::AnswerSession(true));
    Tick();
    const auto info = Pushed("player.info");
    ASSERT_EQ(info.size(), 1u);
    ASSERT_TRUE(info[0]->IsObject());
    EXPECT_EQ(info[0]->MemberCount(), 1u);
    EXPECT_STREQ((*info[0])["acq_marketing_id"].GetString(), c.marketingId.c_str());
    size_t lines = 0;
    for (const auto& l : caseLog.lines()) lines += l.level == c.level && l.message == c.line;
    EXPECT_EQ(lines, 1u);
  }
}

TEST_F(PollexTest, EachStartOfPlaySendsTheProfileTheDeviceAndTheReferralCode) {
  const struct {
    const char* name;
    Kestrix::BaseGame::Nullable<std::string> code;
  } cases[] = {{"code fetched", std::string("K7Q2")}, {"no code yet", std::nullopt}};
  Connected();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's events so that exactly one start is expected, although the facade
    // itself is already in GameStart on the second pass. The device id is set again afterwards
    // because the start event reads it.
    VantServicesKitStandIn::Reset();
    VantServicesKitStandIn::SetDeviceId("dev-42");
    MyReferralCode::SetReferralCode(c.code);
    Pollex::Instance().SendEventStartGame();
    EXPECT_EQ(Pollex::Instance().state(), Pollex::State::GameStart);
    const auto start = Pushed("mobile.start");
    ASSERT_EQ(start.size(), 1u);
    const rapidjson::Document& d = *start[0];
    // Three members in both cases: a missing profile or code is sent as a key with a null value,
    // not left out. RapidJSON's operator[] also requires the key to exist.
    EXPECT_EQ(d.MemberCount(), 3u);
    EXPECT_TRUE(d["custom_profile_id"].IsNull()) << "nobody logged in";
    EXPECT_STREQ(d["device_id"].GetString(), "dev-42");
    if (c.code) {
      EXPECT_STREQ(d["refer_code"].GetString(), c.code->c_str());
    } else {
      EXPECT_TRUE(d["refer_code"].IsNull());
    }
  }
}

TEST_F(PollexTest, AnUnreachableLibraryStillLetsPlayStartWithoutTheDeviceId) {
  Connected();
  // Set after Connected(), so the session opens normally and the failure strikes while the start
  // event is being built. The event still goes out, with a null device id.
  VantServicesKitStandIn::FailEntry("getDeviceId");
  EXPECT_NO_THROW(Pollex::Instance().SendEventStartGame());
  EXPECT_EQ(Pollex::Instance().state(), Pollex::State::GameStart);
  const auto start = Pushed("mobile.start");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_TRUE((*start[0])["device_id"].IsNull());
  // Here the push itself fails. The caller sees no exception, and the log names the event that was
  // lost.
  VantServicesKitStandIn::FailEntry("pushEvent");
  EXPECT_NO_THROW(Pollex::Instance().SendEventGameModeChapter(1, 1, 1)) << "analytics never throw on their callers";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Pollex player.mode not sent"));
}

// The rank is the arguments joined by hyphens, so chapter (2, 5, 10203) gives "2-5-10203" and a
// single -15 keeps its sign as "-15". An empty string and a null pointer differ in this table:
// sharing with "" still sends a "rank" key holding empty text, while watching ads sends no such
// key and has one member instead of two.
TEST_F(PollexTest, GameModesGoOutOnlyOncePlayHasStartedEachWithItsRank) {
  const struct {
    const char* name;
    std::function<void(Pollex&)> send;
    const char* mode;
    const char* rank;  // null: no "rank" key
  } cases[] = {
      {"chapter", [](Pollex& p) { p.SendEventGameModeChapter(2, 5, 10203); }, "Chapter", "2-5-10203"},
      {"tutorial", [](Pollex& p) { p.SendEventGameModeTutorial(3, 14); }, "Tutorial", "3-14"},
      {"watch ads", [](Pollex& p) { p.SendEventGameModeWatchAds(); }, "Watch Ads", nullptr},
      {"mini game", [](Pollex& p) { p.SendEventGameModeMiniGame(-15); }, "Mini game", "-15"},
      {"secret scene", [](Pollex& p) { p.SendEventGameModelSecretSceneUnlock(30); }, "Secret scene unlock", "30"},
      {"be invited", [](Pollex& p) { p.SendEventGameModelBeInvited("K7Q2"); }, "Be invited", "K7Q2"},
      {"share", [](Pollex& p) { p.SendEventGameModelShare(""); }, "Share", ""},
  };
  Connected();
  // Every case is sent once too early. The later single-event checks would not notice these being
  // kept, since each case resets the record, so the emptiness check comes directly after.
  for (const auto& c : cases) c.send(Pollex::Instance());
  EXPECT_TRUE(Pushed("player.mode").empty()) << "before the first tap on play nothing is kept";
  Pollex::Instance().SendEventStartGame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VantServicesKitStandIn::Reset();
    c.send(Pollex::Instance());
    const auto sent = Pushed("player.mode");
    ASSERT_EQ(sent.size(), 1u);
    const rapidjson::Document& d = *sent[0];
    EXPECT_STREQ(d["playingMode"].GetString(), c.mode);
    EXPECT_EQ(d.MemberCount(), c.rank ? 2u : 1u);
    if (c.rank) {
      ASSERT_TRUE(d["rank"].IsString()) << "decimal text travels as a JSON string";
      EXPECT_STREQ(d["rank"].GetString(), c.rank);
    }
  }
}

TEST_F(PollexTest, TheGateRunsAnActionOnlyInPlay) {
  int ran = 0;
  Connected();
  Pollex::Instance().CheckThenDo([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  EXPECT_FALSE(Pollex::Instance().StateCheck());
  Pollex::Instance().SendEventStartGame();
  EXPECT_TRUE(Pollex::Instance().StateCheck());
  Pollex::Instance().CheckThenDo([&] { ++ran; });
  // The gate is open here, so this reaches the case of an empty action: it is skipped without an
  // exception and the count stays at 1.
  EXPECT_NO_THROW(Pollex::Instance().CheckThenDo(nullptr));
  EXPECT_EQ(ran, 1);
}

TEST_F(PollexTest, FiveMinutesWithoutInputStopThePlayAndTheNextTouchStartsItAgain) {
  Playing();
  const double started = engine::Time::time();
  TickSeconds(299);
  EXPECT_TRUE(StopCauses().empty());
  while (StopCauses().empty() && engine::Time::time() - started < 302) Tick();
  EXPECT_EQ(StopCauses(), std::vector<std::string>{"no_activity"});
  EXPECT_NEAR(engine::Time::time() - started, 300, 0.1);
  EXPECT_EQ(Pollex::Instance().state(), Pollex::State::GameStart) << "game modes keep going while away";

  // Brings the time since the start to about 700 seconds. A watch that began again by itself at
  // 300 would have produced a second stop near 600.
  TickSeconds(400);
  EXPECT_EQ(StopCauses().size(), 1u) << "one stop per watch";
  EXPECT_EQ(Pushed("mobile.start").size(), 1u);

  TouchOneFrame();
  EXPECT_EQ(Pushed("mobile.start").size(), 2u) << "the first input starts play again";
  const double restarted = engine::Time::time();
  // More frames after the touch show that one input gives one start, not one per frame.
  Tick(3);
  EXPECT_EQ(Pushed("mobile.start").size(), 2u);
  while (StopCauses().size() < 2 && engine::Time::time() - restarted < 302) Tick();
  EXPECT_EQ(StopCauses().size(), 2u);
  EXPECT_NEAR(engine::Time::time() - restarted, 300, 0.1) << "a new 300-second watch";
}

TEST_F(PollexTest, HeldInputKeepsTheWatchAtZero) {
  const struct {
    const char* name;
    std::function<void()> hold;
    // Empty for the finger, because its touch ends when the handler stops setting it each frame.
    // The key and the mouse button stay down until released explicitly.
    std::function<void()> release;
  } cases[] = {
      {"a finger held", [] { engine::Input::SetTouches({engine::Touch{0, {}, {}, engine::TouchPhase::Stationary}}); },
       [] {}},
      {"a key held", [] { engine::Input::PressKey(engine::KeyCode::Return); },
       [] { engine::Input::ReleaseKey(engine::KeyCode::Return); }},
      {"the mouse held", [] { engine::Input::SetMouse({10, 10}, true); },
       [] { engine::Input::SetMouse({10, 10}, false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears input left by the previous case before the new engine runs its first frame.
    engine::Input::Reset();
    Restart();
    Playing();
    bool holding = true;
    // Sets the input again in each frame's input phase while `holding` is true. The lambda refers
    // to locals of this loop pass, so it is removed before the pass ends.
    auto token = engine->onInput.Add([&] {
      if (holding) c.hold();
    });
    // Longer than the 300-second limit, so a watch that ignored held input would have stopped play
    // by now.
    TickSeconds(400);
    EXPECT_TRUE(StopCauses().empty());
    holding = false;
    c.release();
    // One frame lets the release take effect before timing starts; the 300 seconds then count from
    // the release, not from the start of play.
    Tick();
    const double released = engine::Time::time();
    while (StopCauses().empty() && engine::Time::time() - released < 302) Tick();
    EXPECT_EQ(StopCauses(), std::vector<std::string>{"no_activity"});
    EXPECT_NEAR(engine::Time::time() - released, 300, 0.1);
    engine->onInput.Remove(token);
  }
}

TEST_F(PollexTest, QuittingInPlayReportsTheCloseBeforeTheSessionEnds) {
  const struct {
    const char* name;
    bool played;
  } cases[] = {{"in play", true}, {"before play", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Connected();
    if (c.played) Pollex::Instance().SendEventStartGame();
    engine->Quit();
    // Without a start there is no play to close, so quitting must report no stop and the order
    // check does not apply.
    if (!c.played) {
      EXPECT_TRUE(StopCauses().empty());
      continue;
    }
    EXPECT_EQ(StopCauses(), std::vector<std::string>{"app_closed"});
    const auto& calls = VantServicesKitStandIn::calls();
    const auto lastPush = std::find(calls.rbegin(), calls.rend(), "pushEvent");
    const auto deleted = std::find(calls.begin(), calls.end(), "deleteSession");
    ASSERT_NE(deleted, calls.end());
    // Turns the reverse iterator into a forward index. With calls {"x", "pushEvent",
    // "deleteSession"}, rend minus lastPush is 2, less 1 gives index 1, which is below the
    // deletion's index 2. Comparing the last push with the first deletion means no event was
    // pushed once the session was being deleted.
    EXPECT_LT(calls.rend() - lastPush - 1, deleted - calls.begin());
  }
}

TEST_F(PollexTest, OnlyAssertionsInTheLogStopThePlayEachTimeAlsoFromAWorker) {
  Connected();
  // An assertion outside play is ignored, so the causes counted later all come from after the
  // start.
  engine::Log::Assert("before play");
  EXPECT_TRUE(StopCauses().empty());
  Pollex::Instance().SendEventStartGame();
  engine::Log::Error("an error");
  engine::Log::Exception("an exception", "at Somewhere()");
  engine::Log::Warning("a warning");
  engine::Log::Info("a line");
  EXPECT_TRUE(StopCauses().empty());
  engine::Log::Assert("first");
  engine::Log::Assert("second");
  EXPECT_EQ(StopCauses(), (std::vector<std::string>{"app_crashed", "app_crashed"}));

  // The join guarantees the assertion has been logged before the next check, so the count staying
  // at 2 shows that delivery waits for a frame and not for the thread.
  std::thread([] { engine::Log::Assert("on a worker"); }).join();
  EXPECT_EQ(StopCauses().size(), 2u) << "heard on the main thread";
  Tick();
  EXPECT_EQ(StopCauses().size(), 3u);

  const struct {
    int type;
    size_t stops;
  } types[] = {{Pollex::LogTypeError, 0}, {Pollex::LogTypeAssert, 1}, {Pollex::LogTypeWarning, 0},
               {Pollex::LogTypeLog, 0}, {Pollex::LogTypeException, 0}};
  for (const auto& t : types) {
    SCOPED_TRACE(t.type);
    // Clears the recorded stops but leaves the facade in play, so each type is judged alone: the
    // assert type gives one stop, the others none.
    VantServicesKitStandIn::Reset();
    Pollex::Instance().HandleCrash("condition", "stack", t.type);
    EXPECT_EQ(StopCauses().size(), t.stops);
  }
}

TEST_F(PollexTest, PricesTravelAsDecimalTextAndCountsAsNumbers) {
  Connected();
  // Play has not been started here, and the purchase events still go out: these builders do not
  // pass through the facade's play gate.
  for (float price : {0.99f, 4.99f, 19.99f, 1.0f, 0.5f, 1234.5f, 99999.99f}) {
    SCOPED_TRACE(price);
    VantServicesKitStandIn::Reset();
    char expected[32];
    // Seven significant digits hide the float's rounding error: 0.99f widens to roughly 0.99000001
    // but prints as "0.99". Trailing zeros go too, so 1.0f becomes "1", and 99999.99f uses all
    // seven digits.
    std::snprintf(expected, sizeof expected, "%.7g", static_cast<double>(price));
    PollexCommon::SendEventCustomPlayerIAP("GPA.3342-1187", "tx-77", "energy_pack_1", "EUR", price);
    const auto iap = Pushed("player.iap");
    ASSERT_EQ(iap.size(), 1u);
    const rapidjson::Document& d = *iap[0];
    EXPECT_EQ(d.MemberCount(), 5u);
    EXPECT_STREQ(d["storeTransactionID"].GetString(), "GPA.3342-1187");
    EXPECT_STREQ(d["tessaroTransactionID"].GetString(), "tx-77");
    EXPECT_STREQ(d["itemID"].GetString(), "energy_pack_1");
    EXPECT_STREQ(d["moneyCurrency"].GetString(), "EUR");
    ASSERT_TRUE(d["moneyIAP"].IsString());
    EXPECT_STREQ(d["moneyIAP"].GetString(), expected);
  }
  EXPECT_EQ(PollexCommon::DecimalText(0.99f), "0.99");

  PollexCommon::SendEventCustomPlayerIAPSecondaryStore("gems_10", 3, "USD", 2.49f);
  const auto secondary = Pushed("player.iap.secondaryStore");
  ASSERT_EQ(secondary.size(), 1u);
  EXPECT_STREQ((*secondary[0])["itemID"].GetString(), "gems_10");
  // The quantity must be a JSON integer, unlike the price beside it, which is text.
  ASSERT_TRUE((*secondary[0])["itemQuantity"].IsInt());
  EXPECT_EQ((*secondary[0])["itemQuantity"].GetInt(), 3);
  EXPECT_STREQ((*secondary[0])["currency"].GetString(), "USD");
  EXPECT_STREQ((*secondary[0])["moneyIAP"].GetString(), "2.49");

  PollexCommon::SendEventCustomReferralCode(std::string("K7Q2"));
  const auto referral = Pushed("refercode");
  ASSERT_EQ(referral.size(), 1u);
  EXPECT_EQ(referral[0]->MemberCount(), 1u);
  EXPECT_STREQ((*referral[0])["refer_code"].GetString(), "K7Q2");
}

TEST_F(PollexTest, PlayerModeCopiesTheCallersTableAndAddsTheMode) {
  Connected();
  JsonValue data = JsonValue::MakeObject();
  data.Set("rank", "1-3-4");
  PollexCommon::SendEventCustomPlayerMode("Chapter", data);
  EXPECT_EQ(data.Size(), 1u) << "the caller's table is left as it was";
  // A null value in place of a table is accepted: the event is built from nothing and carries just
  // "playingMode".
  PollexCommon::SendEventCustomPlayerMode("Watch Ads", JsonValue());
  const auto sent = Pushed("player.mode");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_STREQ((*sent[0])["rank"].GetString(), "1-3-4");
  EXPECT_STREQ((*sent[0])["playingMode"].GetString(), "Chapter");
  EXPECT_EQ(sent[1]->MemberCount(), 1u);
}

TEST_F(PollexTest, EachLocalEventAddsALineToItsFile) {
  JsonValue first = JsonValue::MakeObject();
  first.Set("loadingBarActiveTime", 3.25f);
  PollexLocal::Instance().SendEvent("Loading", first);
  std::string text;
  // EventFile() flushes the writer while the arguments are evaluated, so the read sees the
  // finished line.
  ASSERT_TRUE(engine::File::ReadAll(EventFile("Loading"), text));
  EXPECT_EQ(text, "loadingBarActiveTime:3.25\r\n");

  JsonValue second = JsonValue::MakeObject();
  // 0.1f has no exact binary form; the file must show the short "0.1", not the widened digits.
  second.Set("loadingBarActiveTime", 0.1f);
  PollexLocal::Instance().SendEvent("Loading", second);
  ASSERT_TRUE(engine::File::ReadAll(EventFile("Loading"), text));
  EXPECT_EQ(text, "loadingBarActiveTime:3.25\r\nloadingBarActiveTime:0.1\r\n");
  EXPECT_EQ(Lines(engine::LogLevel::Info, "ReadProfile error, file not exist, filename:Loading"), 1u)
      << "only the first event finds no file";
  EXPECT_EQ(text.substr(0, 3).find('\xEF'), std::string::npos) << "no byte-order mark";
}

// Entries follow the order they were set in, each as key, colon, value. A null leaves nothing
// after its colon, so "none:" runs straight into "time:12.5". An empty table gives an empty
// string, and the line ending seen in the files is not part of this result.
TEST_F(PollexTest, ALineJoinsEveryEntryWithoutSeparators) {
  const struct {
    const char* name;
    std::function<JsonValue()> data;
    const char* line;
  } cases[] = {
      {"one float", [] { JsonValue d = JsonValue::MakeObject(); d.Set("loadingBarActiveTime", 3.25f); return d; },
       "loadingBarActiveTime:3.25"},
      {"every kind", [] {
         JsonValue d = JsonValue::MakeObject();
         d.Set("season", 2);
         d.Set("name", "Robin");
         d.Set("none", JsonValue());
         d.Set("time", 12.5f);
         return d;
       }, "season:2name:Robinnone:time:12.5"},
      {"empty", [] { return JsonValue::MakeObject(); }, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PollexLocal::ToString(c.data()), c.line) << c.name;
}

TEST_F(PollexTest, AFileThatCannotBeWrittenIsLoggedAndLosesNothingElse) {
  // Puts a directory where the event file belongs. The entry inside keeps it non-empty, so it
  // cannot simply be removed or replaced by a file.
  std::filesystem::create_directories(EventFile("Loading") / "in-the-way");
  JsonValue data = JsonValue::MakeObject();
  data.Set("loadingBarActiveTime", 1.5f);
  EXPECT_NO_THROW(PollexLocal::Instance().SendEvent("Loading", data));
  // The path argument is built first, and the flush inside EventFile() makes the failed write
  // finish before the log is searched.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WriteProfile error, filename:" + EventFile("Loading").string()));
  EXPECT_TRUE(std::filesystem::is_directory(EventFile("Loading") / "in-the-way"));

  // A second file written after the failure shows that the writer still works and that one bad
  // path does not stop later events.
  PollexLocal::Instance().SendEvent("Other", data);
  std::string text;
  ASSERT_TRUE(engine::File::ReadAll(EventFile("Other"), text));
  EXPECT_EQ(text, "loadingBarActiveTime:1.5\r\n");
}

}  // namespace
