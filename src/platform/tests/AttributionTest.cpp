// Attribution and app events: the first-time counters, the event texts and
// numbers, the kit start and the data facades' trackers, against the kit
// stand-ins.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tests/TestSupport.h"
#include "game/facade/DataCenter.h"
#include "game/facade/FacadeServices.h"
#include "platform/analytics/AppsFlyerManager.h"
#include "platform/analytics/AppsFlyerUtility.h"
#include "platform/analytics/ClientWaveGenerator.h"
#include "platform/analytics/FacebookTracker.h"
#include "platform/analytics/TrackerServices.h"
#include "platform/kits/AppEventsKitStandIn.h"
#include "platform/kits/AttributionKitStandIn.h"

namespace {

using namespace Lanternfall::Platform;
using engine::json::JsonValue;
using engine::json::JsonValueKind;

// Where each kit's events stood at the last Clear().
size_t attributionMark = 0;
// Both marks are positions in the kits' lists. They have to go back to zero when the lists are
// emptied, or they would hide the first events that follow.
size_t appMark = 0;

// The attribution events since the mark, as "name{key=value,...}".
std::vector<std::string> AttributionEvents() {
  std::vector<std::string> out;
  const auto& events = AttributionKitStandIn::events();
  for (size_t i = attributionMark; i < events.size(); ++i) {
    std::string text = events[i].name + "{";
    bool first = true;
    // The values are written in the order the kit holds them, so the expected texts also fix the
    // order in which a tracker fills them in. An event without values comes out as "name{}".
    for (const auto& [key, value] : events[i].values) {
      text += (first ? "" : ",") + key + "=" + value;
      first = false;
    }
    out.push_back(text + "}");
  }
  return out;
}

// The app events since the mark, as "name" or "name{parameters as JSON}".
std::vector<std::string> AppEvents() {
  std::vector<std::string> out;
  const auto& events = AppEventsKitStandIn::events();
  for (size_t i = appMark; i < events.size(); ++i)
    out.push_back(events[i].name + (events[i].parameters.IsNull() ? "" : events[i].parameters.ToString()));
  return out;
}

// Gives each test a folder and preferences of its own, with both kits reset, so the saved counters
// start from nothing. Tests that need running kits call StartKits(); the others see the trackers
// as they are before the start.
class AttributionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = engine::DataFolders::Persistent();
    engine::DataFolders::SetPersistent(folder.path());
    // Comes after the folder change, so that the preferences are read from the empty temporary
    // folder and not from the one before.
    engine::PlayerPrefs::Reload();
    Reset();
  }
  void TearDown() override {
    Reset();
    engine::PlayerPrefs::Reload();
    engine::DataFolders::SetPersistent(previous);
    // One test loads a device file of its own; this keeps it from reaching the tests after it.
    engine::DeviceInfo::Reset();
  }
  static void Reset() {
    attributionMark = appMark = 0;
    AttributionKitStandIn::Reset();
    AppEventsKitStandIn::Reset();
    // The flag is static and stays true once set, even after the manager is destroyed, so it is
    // cleared by hand here.
    AppsFlyerManager::isInited = false;
  }
  // Both kits started, as the start scene and the start-up routine do.
  static void StartKits() {
    AppsFlyerManager::InitSDK("dev-key", "", true, "AppsFlyerManager");
    AppEventsKitStandIn::Init();
    // Moves the marks past whatever the start itself sent, so a test sees its own events alone.
    Clear();
  }
  static void Clear() {
    attributionMark = AttributionKitStandIn::events().size();
    appMark = AppEventsKitStandIn::events().size();
  }

  engine::test::TempDir folder;
  std::filesystem::path previous;
};

// The count kept in the preferences decides what is sent: at 1 the first-purchase event and the
// purchase, at 2 the second-purchase event and the purchase, from 3 on the purchase by itself. The
// two trackers count separately, under "af_p_c" and "fb_p_c".
TEST_F(AttributionTest, PurchasesOneTwoAndThreeSendFirstSecondAndThenOnlyThePurchase) {
  StartKits();
  const std::vector<std::vector<std::string>> attribution = {
      {"af_first_purchase{af_content_id=energy.s,af_revenue=4.99,af_currency=USD}",
       "af_purchase{af_content_id=energy.s,af_revenue=4.99,af_currency=USD}"},
      {"af_second_purchase{af_content_id=energy.s,af_revenue=4.99,af_currency=USD}",
       "af_purchase{af_content_id=energy.s,af_revenue=4.99,af_currency=USD}"},
      {"af_purchase{af_content_id=energy.s,af_revenue=4.99,af_currency=USD}"},
  };
  const std::vector<std::vector<std::string>> app = {
      {R"(fb_first_purchase{"fb_content_id":"energy.s","fb_num_items":4.99,"fb_currency":"USD"})",
       R"(fb_purchase{"fb_content_id":"energy.s","fb_num_items":4.99,"fb_currency":"USD"})"},
      {R"(fb_second_purchase{"fb_content_id":"energy.s","fb_num_items":4.99,"fb_currency":"USD"})",
       R"(fb_purchase{"fb_content_id":"energy.s","fb_num_items":4.99,"fb_currency":"USD"})"},
      {R"(fb_purchase{"fb_content_id":"energy.s","fb_num_items":4.99,"fb_currency":"USD"})"},
  };
  for (size_t i = 0; i < attribution.size(); ++i) {
    // Without this the second round would also see the two events of the first.
    Clear();
    AppsFlyerUtility::TrackPurchase("energy.s", 4.99f, "USD");
    FacebookTracker::TrackPurchase("energy.s", 4.99f, "USD");
    EXPECT_EQ(AttributionEvents(), attribution[i]) << "purchase " << i + 1;
    EXPECT_EQ(AppEvents(), app[i]) << "purchase " << i + 1;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("af_p_c"), static_cast<int>(i + 1));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("fb_p_c"), static_cast<int>(i + 1));
  }
  // Goes through the kit's whole list and not just the events since the mark, so the purchases of
  // all three rounds are covered, 2 + 2 + 1 events.
  for (const auto& event : AppEventsKitStandIn::events()) {
    ASSERT_TRUE(event.parameters.IsObject());
    EXPECT_FALSE(event.valueToSum.has_value()) << "no value to sum";
    EXPECT_EQ(event.parameters.Find("fb_num_items")->Kind(), JsonValueKind::Float) << "the price as a number";
    // Compared exactly: the price must pass through as the same float, with no rounding by way of
    // text.
    EXPECT_EQ(event.parameters.Find("fb_num_items")->AsFloat(), 4.99f);
  }
}

// Runs prices through both number forms: 4.99 stays "4.99" and 0.0001 stays "0.0001", while
// 0.00001 becomes "1E-05", 12345678 becomes "1.234568E+07" and 1e21 becomes "1E+21".
TEST_F(AttributionTest, TheAttributionRevenueIsTheFloatsDefaultText) {
  StartKits();
  // The C library's seven significant digits, with the exponent letter in upper case.
  for (float revenue : {4.99f, 0.99f, 19.99f, 100.0f, 1234.5f, 0.0001f, 0.00001f, 12345678.0f, 1e21f}) {
    char c[64];
    std::snprintf(c, sizeof c, "%.7G", static_cast<double>(revenue));
    std::string expected = c;
    Clear();
    AppsFlyerUtility::TrackPurchase("p", revenue, "EUR");
    // Stops the test before back() is called on an empty list, which would be undefined.
    ASSERT_FALSE(AttributionKitStandIn::events().empty());
    const std::string* text = AttributionKitStandIn::events().back().values.Find("af_revenue");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, expected) << revenue;
  }
}

// Each case is run four times. The first-time event may appear in run 1 alone, while the counter
// has to equal the run number, since it counts calls and not events sent.
TEST_F(AttributionTest, FirstTimeEventsGoOncePerInstallationAndTheCountersKeepGrowing) {
  StartKits();
  // The later lists are empty for the tutorial, which is reported once, but not for the shop
  // visit, whose plain event goes out on each run beside the one-time event of run 1.
  const struct {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> firstAttribution, laterAttribution, firstApp, laterApp;
    const char* afCounter;
    const char* fbCounter;
  } cases[] = {
      {"tutorial completion",
       [] {
         AppsFlyerUtility::TrackTutorialCompletion();
         FacebookTracker::TrackTutorialCompletion();
       },
       {"af_tutorial_completion{}"}, {}, {"fb_tutorial_completion"}, {}, "af_t_c_c", "fb_t_c_c"},
      {"shop visit",
       [] {
         AppsFlyerUtility::TrackShopVisit();
         FacebookTracker::TrackShopVisit();
       },
       {"af_first_iap_shop_visit{}", "af_iap_shop_visit{}"}, {"af_iap_shop_visit{}"},
       {"fb_first_iap_shop_visit", "fb_iap_shop_visit"}, {"fb_iap_shop_visit"}, "af_s_v_c", "fb_s_v_c"},
  };
  for (const auto& c : cases) {
    for (int run = 1; run <= 4; ++run) {
      // A fresh start of the app keeps what was saved.
      engine::PlayerPrefs::Save();
      // Reading the preferences back from storage means that run 2 passes only if the counter of
      // run 1 was really saved.
      engine::PlayerPrefs::Reload();
      Clear();
      c.call();
      EXPECT_EQ(AttributionEvents(), run == 1 ? c.firstAttribution : c.laterAttribution) << c.name << " " << run;
      EXPECT_EQ(AppEvents(), run == 1 ? c.firstApp : c.laterApp) << c.name << " " << run;
      EXPECT_EQ(engine::PlayerPrefs::GetInt(c.afCounter), run) << c.name;
      EXPECT_EQ(engine::PlayerPrefs::GetInt(c.fbCounter), run) << c.name;
    }
  }
}

// The same chapter number 3 must arrive as the text "3" in one kit and as an unquoted JSON number
// in the other.
TEST_F(AttributionTest, AChapterGoesAsTextToAttributionAndAsANumberToAppEvents) {
  StartKits();
  AppsFlyerUtility::TrackChapterAchieved(3);
  FacebookTracker::TrackChapterAchieved(3);
  EXPECT_EQ(AttributionEvents(), std::vector<std::string>{"af_chapter_achieved{af_content_id=3}"});
  ASSERT_EQ(AppEvents(), std::vector<std::string>{R"(fb_chapter_achieved{"fb_content_id":3})"});
  // Checks the kind as well, because the JSON text alone would not tell an integer from another
  // number printed as 3.
  EXPECT_EQ(AppEventsKitStandIn::events().back().parameters.Find("fb_content_id")->Kind(), JsonValueKind::Integer);
  // No counter: every chapter every time.
  AppsFlyerUtility::TrackChapterAchieved(3);
  // There is no Clear() between the two calls, so a size of 2 shows that the repeated chapter was
  // sent again.
  EXPECT_EQ(AttributionEvents().size(), 2u);
}

// A counter moves on even when its event is dropped. The purchase before the start takes number 1,
// so the one after it is number 2 and goes out as the second purchase; the shop visit likewise has
// lost its first-time event.
TEST_F(AttributionTest, EventsBeforeTheKitsStartAreDroppedButTheCountersStillAdvance) {
  engine::test::LogCapture log;
  AppsFlyerUtility::TrackPurchase("energy.s", 0.99f, "USD");
  FacebookTracker::TrackPurchase("energy.s", 0.99f, "USD");
  AppsFlyerUtility::TrackShopVisit();
  FacebookTracker::TrackShopVisit();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AppsFlyer is not inited."));
  EXPECT_TRUE(AttributionKitStandIn::events().empty());
  EXPECT_TRUE(AppEventsKitStandIn::events().empty());

  StartKits();
  AppsFlyerUtility::TrackPurchase("energy.s", 0.99f, "USD");
  FacebookTracker::TrackPurchase("energy.s", 0.99f, "USD");
  AppsFlyerUtility::TrackShopVisit();
  FacebookTracker::TrackShopVisit();
  EXPECT_EQ(AttributionEvents(),
            (std::vector<std::string>{"af_second_purchase{af_content_id=energy.s,af_revenue=0.99,af_currency=USD}",
                                      "af_purchase{af_content_id=energy.s,af_revenue=0.99,af_currency=USD}",
                                      "af_iap_shop_visit{}"}))
      << "the unsent first purchase and first visit are never reported as first";
  // Three events: the second purchase, the purchase and the plain shop visit.
  EXPECT_EQ(AppEvents().size(), 3u);
  // rfind with position 0 can match at the very start only, so this tests the prefix and leaves
  // the parameters aside.
  EXPECT_EQ(AppEvents().front().rfind("fb_second_purchase", 0), 0u);
}

// 2147483647 is the largest 32-bit int, and adding one to it would overflow, so the counter has to
// hold its value. The kits need not be started, as the counters work without them.
TEST_F(AttributionTest, ACounterAtTheTopOfItsRangeStaysThere) {
  engine::PlayerPrefs::SetInt("af_s_v_c", 2147483647);
  AppsFlyerUtility::TrackShopVisit();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("af_s_v_c"), 2147483647);
}

TEST_F(AttributionTest, TheManagerStartsTheKitOnceAndSendsTheAppLaunch) {
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // when the next line loads it.
  std::ofstream(folder.path() / "device.json") << R"({"package_name": "com.example.lanternfall"})";
  ASSERT_TRUE(engine::DeviceInfo::Load(folder.path() / "device.json"));
  engine::Engine runtime;
  engine::GameObject* first = engine::GameObject::Create("Attribution");
  // The checks that follow hold without a Tick, so the manager has to start the kit while it is
  // being added to the object.
  auto* manager = first->AddComponent<AppsFlyerManager>();
  EXPECT_TRUE(manager->debug) << "debug unless set otherwise";
  EXPECT_TRUE(AppsFlyerManager::isInited);
  EXPECT_EQ(AppsFlyerManager::instance(), manager);
  EXPECT_TRUE(AttributionKitStandIn::started());
  EXPECT_TRUE(AttributionKitStandIn::debug());
  EXPECT_EQ(AttributionKitStandIn::appId(), "com.example.lanternfall");
  EXPECT_EQ(AttributionKitStandIn::callbackObjectName(), "Attribution");
  // StartKits() is not used here and the mark is still zero, so the launch event of the start
  // itself is visible.
  EXPECT_EQ(AttributionEvents(), std::vector<std::string>{"app_launch{}"});

  engine::GameObject* second = engine::GameObject::Create("Attribution (1)");
  second->AddComponent<AppsFlyerManager>();
  // The later manager's object is switched off at once, but the component is gone only after the
  // Tick below.
  EXPECT_FALSE(second->activeSelf());
  runtime.Tick();
  EXPECT_EQ(engine::Object::FindObjectsOfType<AppsFlyerManager>(true).size(), 1u) << "the later one is gone";
  EXPECT_EQ(AppsFlyerManager::instance(), manager);
  EXPECT_EQ(AttributionEvents().size(), 1u) << "one launch";

  // An empty scene is enough, since loading it is what would remove an object that is not kept.
  engine::SceneManager::Register("AttributionNext", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("AttributionNext");
  runtime.Tick();
  EXPECT_EQ(AppsFlyerManager::instance(), manager) << "kept across scene loads";
  // Destroyed at once and not at the frame's end, so the next line can expect an empty instance
  // without another Tick.
  engine::Object::DestroyImmediate(first);
  EXPECT_EQ(AppsFlyerManager::instance(), nullptr);
  EXPECT_TRUE(AppsFlyerManager::isInited) << "never false again";
}

// Follows progress from the player data through the installed trackers to both kits, then checks
// that the services were given a wave generator and that a second installation replaces nothing.
TEST_F(AttributionTest, TheFacadesTellBothTrackersInOrderAndNewServicesGetTheClientsWaveGenerator) {
  // Starts from fresh services, because Install() leaves alone what is already there.
  Lanternfall::Data::FacadeServices::Reset();
  TrackerServices::Install();
  StartKits();
  auto& player = Lanternfall::Data::DataCenter::Instance().GetDataPlayer();
  // The second argument is the one reported: the events below carry 3.
  player.EpisodeAchieved(1, 3);
  player.TutorialAchieved(1, 1);
  player.TutorialAchieved(1, 1);
  EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"af_chapter_achieved{af_content_id=3}", "af_tutorial_completion{}"}));
  EXPECT_EQ(AppEvents(), (std::vector<std::string>{R"(fb_chapter_achieved{"fb_content_id":3})", "fb_tutorial_completion"}));
  // Both tutorial calls reached the tracker, though a single completion event was sent.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("af_t_c_c"), 2);

  auto& facades = Lanternfall::Data::FacadeServices::Current();
  ASSERT_TRUE(facades.sigmaWaveGenerator);
  // The field holds a function that makes a generator, so it is called here and the result is
  // checked for its actual type.
  EXPECT_NE(std::dynamic_pointer_cast<ClientWaveGenerator>(facades.sigmaWaveGenerator()), nullptr);
  // What is installed already stays.
  auto trackers = facades.trackers;
  TrackerServices::Install();
  EXPECT_EQ(facades.trackers, trackers);
  // The data center and the services are shared by the whole process, so both are dropped before
  // the next test.
  Lanternfall::Data::DataCenter::DeleteInstance();
  Lanternfall::Data::FacadeServices::Reset();
}

}  // namespace
