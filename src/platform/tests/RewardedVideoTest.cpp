#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/text/Label.h"
#include "game/shell/GameGlobalConfig.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "platform/kits/AdvertKitStandIn.h"
#include "platform/purchase/AdsConfirmAdditionalInfo.h"
#include "platform/purchase/MiniGamePlatformServices.h"
#include "ui/minigame/MiniGameServices.h"
#include "platform/purchase/AdsManager.h"
#include "platform/purchase/PubUtils.h"

namespace {

using Lanternfall::Platform::AdsManager;
using Lanternfall::Platform::AdvertKitStandIn;
using Outcome = AdvertKitStandIn::Outcome;

// The kit is reset on both sides of a test, so neither leftovers from earlier tests nor a video
// still playing at the end can affect another one.
class RewardedVideoTest : public ::testing::Test {
 public:
  void SetUp() override {
    AdvertKitStandIn::Reset();
    // The IronSourceId set here is the app key that the login test expects to find in the kit.
    Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(Lanternfall::GameGlobalConfig::FromJson(
        R"({"androidConfig":{"IronSourceId":"app-key-1"},"qrCodeInfo":{}})", "test"));
  }
  void TearDown() override {
    Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(nullptr);
    AdvertKitStandIn::Reset();
  }
  // Counts 60 ticks to the second and adds two, so Seconds(0) still runs two frames and
  // Seconds(10) runs 602. The margin lets an event due exactly at the end arrive.
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) + 2; ++i) engine.Tick();
  }
  // Compares whole messages, prefix included, so a line with anything after the event's name is
  // not counted. The comparison adds 0 or 1.
  size_t Logged(const std::string& event) {
    size_t n = 0;
    for (const auto& line : log.lines()) n += line.message == std::string(AdsManager::LogPrefix) + event;
    return n;
  }
  // A logged-in manager with a video ready that plays out as asked.
  AdsManager* Ready(Outcome outcome, double seconds = 30) {
    // The login comes first, then the readiness and the outcome that the next video will take.
    AdsManager* ads = AdsManager::Instance();
    ads->Initialize("device-1");
    AdvertKitStandIn::SetVideoReady(true);
    AdvertKitStandIn::SetNextOutcome(outcome, seconds);
    return ads;
  }

  // The member shares its name with the namespace. That works because a name in front of :: is
  // looked up among namespaces and types only, as the next line needs.
  engine::Engine engine;
  engine::test::LogCapture log;
};

TEST_F(RewardedVideoTest, EachLoginGivesTheKitTheUserIdAndTheAppKeyOfTheClientSettings) {
  AdsManager::Instance()->Initialize("device-1");
  AdsManager::Instance()->Initialize("device-2");
  // The second login replaces the first user's id, and both reach the kit, hence the count of 2.
  EXPECT_EQ(AdvertKitStandIn::userId(), "device-2");
  EXPECT_EQ(AdvertKitStandIn::appKey(), "app-key-1");
  EXPECT_EQ(AdvertKitStandIn::initCount(), 2);
  EXPECT_FALSE(AdsManager::Instance()->Available()) << "the kit has no video until one loads";
  AdvertKitStandIn::SetVideoReady(true);
  EXPECT_TRUE(AdsManager::Instance()->Available());
  // Zero seconds still means two frames, enough for the availability event to be delivered.
  Seconds(0);
  EXPECT_EQ(Logged("VideoAvailabilityChangedEvent"), 1u);
}

// The callback's value tells whether the video ran to its close, not whether a reward was earned:
// a skipped video also gives true. False comes when no video was ready or it could not be shown.
TEST_F(RewardedVideoTest, TheCallerHearsOnceWhetherTheVideoRanToItsClose) {
  struct Case {
    const char* name;
    bool ready;
    Outcome outcome;
    std::vector<bool> heard;
    std::vector<std::string> logged;
  } cases[] = {
      {"no video ready", false, Outcome::Watched, {false}, {}},
      {"watched",
       true,
       Outcome::Watched,
       {true},
       {"RewardedVideoAdOpenedEvent", "VideoStartEvent", "VideoEndEvent", "RewardedVideoAdRewardedEvent",
        "RewardedVideoAdClosedEvent"}},
      {"skipped before the reward",
       true,
       Outcome::Skipped,
       {true},
       {"RewardedVideoAdOpenedEvent", "VideoStartEvent", "RewardedVideoAdClosedEvent"}},
      {"failed to show", true, Outcome::ShowFailed, {false}, {"RewardedVideoAdShowFailedEvent"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdvertKitStandIn::Reset();
    // A log for this case alone, as the fixture's log would mix in the events of the cases before.
    engine::test::LogCapture caseLog;
    AdsManager* ads = Ready(c.outcome, 20);
    // Ready has just switched the video on, so the case's own value has to be set after it.
    AdvertKitStandIn::SetVideoReady(c.ready);
    std::vector<bool> heard;
    ads->PlayVideo([&](bool shown) { heard.push_back(shown); });
    if (c.ready) {
      // Halfway through a 20 second video nothing may have been heard yet. A failed show is let
      // through because it answers without playing. The 30 seconds after that go well past the
      // end.
      Seconds(10);
      EXPECT_TRUE(heard.empty() || c.outcome == Outcome::ShowFailed) << "the video is still playing";
    } else {
      EXPECT_EQ(heard, c.heard) << "no video: answered at once";
    }
    Seconds(30);
    EXPECT_EQ(heard, c.heard);
    std::vector<std::string> logged;
    for (const auto& line : caseLog.lines()) {
      // Keeps the manager's own lines by their prefix and drops the availability events, which
      // depend on the setup and not on the outcome.
      if (line.message.rfind(AdsManager::LogPrefix, 0) == 0 && line.message.find("Availability") == std::string::npos) {
        logged.push_back(line.message.substr(std::string(AdsManager::LogPrefix).size()));
      }
    }
    EXPECT_EQ(logged, c.logged);
  }
}

TEST_F(RewardedVideoTest, WithoutAVideoOrACallbackNothingHappens) {
  AdsManager::Instance()->Initialize("device-1");
  // Neither a video nor a callback is there, so this covers the case where even the answer of
  // false has nobody to go to.
  AdsManager::Instance()->PlayVideo(nullptr);
  Seconds(1);
  EXPECT_EQ(AdvertKitStandIn::shownCount(), 0);
}

TEST_F(RewardedVideoTest, ANewerCallerTakesOverTheCloseOfTheVideoOnScreen) {
  AdsManager* ads = Ready(Outcome::Watched, 20);
  int first = 0;
  std::vector<bool> second;
  ads->PlayVideo([&](bool) { ++first; });
  Seconds(5);
  // Five seconds into a 20 second video the new callback replaces the old one. The first caller
  // hears nothing at all, not even false, and the second gets the close of a video it did not
  // start.
  ads->PlayVideo([&](bool shown) { second.push_back(shown); });
  Seconds(30);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, std::vector<bool>{true});
}

// Ready logs in once and two more logins follow. If a login added its event handlers again, the
// close would be logged and reported three times.
TEST_F(RewardedVideoTest, LoggingInAgainStillCallsBackOncePerVideo) {
  AdsManager* ads = Ready(Outcome::Watched, 5);
  ads->Initialize("device-1");
  ads->Initialize("device-1");
  int heard = 0;
  ads->PlayVideo([&](bool) { ++heard; });
  Seconds(10);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(Logged("RewardedVideoAdClosedEvent"), 1u);

  // The callback stays kept: a later video's close reaches it too.
  AdvertKitStandIn::ShowRewardedVideo();
  Seconds(10);
  EXPECT_EQ(heard, 2);
}

TEST_F(RewardedVideoTest, TheEnergyLabelPutsThePlusRightBeforeTheNumber) {
  engine::GameObject* object = engine::GameObject::Create("AdsConfirm");
  auto* info = object->AddComponent<Lanternfall::Platform::AdsConfirmAdditionalInfo>();
  info->energyLabel = engine::GameObject::Create("Energy")->AddComponent<engine::Label>();
  // Zero also gets its plus sign, so the label has no special case for it.
  for (const auto& [energy, text] : std::vector<std::pair<int, std::string>>{{0, "+0"}, {3, "+3"}, {25, "+25"}}) {
    info->SetEnergy(energy);
    EXPECT_EQ(info->energyLabel->text(), text);
  }
}

TEST_F(RewardedVideoTest, TheCardGameReachesTheVideoAndTheLabelThroughItsOwnSeams) {
  AdsManager* ads = Ready(Outcome::Watched, 20);
  (void)ads;
  AdvertKitStandIn::SetVideoReady(true);
  Lanternfall::Platform::MiniGamePlatformServices::Install();
  std::vector<bool> heard;
  Lanternfall::UI::IMiniGameServices::Current()->PlayVideo([&](bool watched) { heard.push_back(watched); });
  // The card game's services are taken away while the video is still playing. The callback arrives
  // all the same, so it does not depend on them staying installed.
  Lanternfall::UI::IMiniGameServices::Install(nullptr);
  Seconds(30);
  EXPECT_EQ(heard, std::vector<bool>{true});

  engine::GameObject* object = engine::GameObject::Create("AdsConfirm");
  auto* info = object->AddComponent<Lanternfall::Platform::AdsConfirmAdditionalInfo>();
  info->energyLabel = engine::GameObject::Create("Energy")->AddComponent<engine::Label>();
  // Goes through the base class on purpose of the lookup: a caller that holds only a Component
  // finds the energy display by dynamic_cast, which works because the component also implements
  // that interface.
  engine::Component* placed = info;
  auto* display = dynamic_cast<Lanternfall::UI::IEnergyAmountDisplay*>(placed);
  ASSERT_NE(display, nullptr);
  display->SetEnergy(70);
  EXPECT_EQ(info->energyLabel->text(), "+70");
}

// The diagonal in pixels divided by the dots per inch decides, and 6.5 itself is not enough: 10 by
// 24 has a diagonal of 26, and 26 / 4 is 6.5. With 11 by 24 it is about 26.4, or 6.6 inches.
TEST_F(RewardedVideoTest, AScreenAbove6Point5InchesIsATabletAndGetsTheTabletUnits) {
  struct Case {
    int width, height;
    float dpi;
    bool tablet;
  } cases[] = {
      {1080, 2400, 400, true},   // 6.58 in
      {1080, 1920, 480, false},  // 4.59 in
      {1536, 2048, 320, true},   // 8 in
      {10, 24, 4, false},        // exactly 6.5 in: still a phone
      {11, 24, 4, true},
      {1536, 2048, 0, false},    // no dots per inch known
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" + std::to_string(c.dpi));
    EXPECT_EQ(Lanternfall::Platform::PubUtils::IsTabletDevice(c.width, c.height, c.dpi), c.tablet);
  }

  using Lanternfall::Platform::PubUtils;
  // The resolution is global, so it is remembered here and put back at the end together with the
  // account and the dots per inch.
  const int width = engine::Screen::width(), height = engine::Screen::height();
  PubUtils::SetAccount({"tablet-banner", "phone-banner", "tablet-rewarded", "phone-rewarded", "keywords"});
  engine::Screen::SetResolution(1536, 2048);
  // 1536 by 2048 has a diagonal of 2560 pixels: 8 inches at 320 dots per inch, but only about 5.3
  // at 480. The density alone turns the same screen from a tablet into a phone.
  PubUtils::SetScreenDpi(320);
  EXPECT_EQ(PubUtils::GetADUnit(), "tablet-banner");
  EXPECT_EQ(PubUtils::GetRewardedADUnit(), "tablet-rewarded");
  PubUtils::SetScreenDpi(480);
  EXPECT_EQ(PubUtils::GetADUnit(), "phone-banner");
  EXPECT_EQ(PubUtils::GetRewardedADUnit(), "phone-rewarded");
  // Banner and rewarded ads share the account's one set of keywords, unlike the units, which
  // differ by kind and by device.
  EXPECT_EQ(PubUtils::GetAdKeywords(), PubUtils::GetRewardedAdKeywords());
  PubUtils::SetAccount({});
  PubUtils::SetScreenDpi(0);
  engine::Screen::SetResolution(width, height);
}

}  // namespace
