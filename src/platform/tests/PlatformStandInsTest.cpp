#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "platform/analytics/Pollex.h"
#include "platform/kits/AdvertKitStandIn.h"
#include "platform/kits/VantServicesKitStandIn.h"
#include "platform/purchase/AdsManager.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "platform/services/VantServicesUtility.h"
#include "platform/social/SocialBind.h"
#include "platform/social/SocialException.h"

namespace {

using namespace Lanternfall::Platform;

template <class T>
bool Ready(const std::shared_future<T>& task) {
  // Polls without blocking. The valid() test must come first, because waiting on a future with no
  // shared state is undefined.
  return task.valid() && task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

class PlatformStandInsTest : public ::testing::Test {
 public:
  ~PlatformStandInsTest() override {
    AdvertKitStandIn::Reset();
    VantServicesKitStandIn::Reset();
  }
  int Lines(const std::string& part) const {
    int n = 0;
    for (const auto& line : h.logLines()) n += line.message.find(part) != std::string::npos;
    return n;
  }
  engine::Engine engine;
  // Declared after the engine it refers to, so it is built later and destroyed earlier.
  engine::ScreenHarness h{engine};
};

TEST_F(PlatformStandInsTest, TheTitlesBindWaitEndsAtOnceWithoutSocialSettings) {
  // No sign-in platform is set up: the task carries the error for the title to log.
  auto bind = SocialBind::Instance()->AutoBind(false);
  // Must be an ASSERT: get() on an unfinished task would block the test instead of failing it.
  ASSERT_TRUE(Ready(bind));
  EXPECT_THROW(bind.get(), Vantorel::Social::SocialException);
  EXPECT_EQ(Lines("AutoBind  force:False"), 1);
}

TEST_F(PlatformStandInsTest, AdvertsTakeTheUserIdOfEachLogin) {
  AdsManager::Instance()->Initialize("device-1");
  AdsManager::Instance()->Initialize("device-2");
  EXPECT_EQ(AdvertKitStandIn::userId(), "device-2");
  EXPECT_TRUE(AdvertKitStandIn::initialized());
  EXPECT_FALSE(AdvertKitStandIn::IsRewardedVideoAvailable());
}

TEST_F(PlatformStandInsTest, CustomEventsAreDroppedBeforeTheAnalyticsStartAndQueuedAfter) {
  auto& keeper = VantServicesUtility::Instance();
  keeper.SendEventCustom("early", engine::json::JsonValue::MakeObject());
  EXPECT_TRUE(keeper.queuedEvents().empty());
  EXPECT_EQ(Lines("state : Invaild"), 1);

  Pollex::Instance().Initialize("app-id");
  EXPECT_EQ(keeper.state(), VantServicesUtility::State::Initialized);
  engine::json::JsonValue data = engine::json::JsonValue::MakeObject();
  data.Set("connecttype", "Wifi");
  keeper.SendEventCustom("loadingtimestart", data);
  Pollex::Instance().SendEventStartGame();
  // The second call comes when the state is already GameStart and still queues an event, hence two
  // "mobile.start" names below.
  Pollex::Instance().SendEventStartGame();
  EXPECT_EQ(Pollex::Instance().state(), Pollex::State::GameStart);
  std::vector<std::string> names;
  for (const auto& e : keeper.queuedEvents()) names.push_back(e.name);
  // Each tap on play is one start; the advertising identifier answers in a later frame.
  EXPECT_EQ(names, (std::vector<std::string>{"loadingtimestart", "mobile.start", "mobile.start"}));
  EXPECT_EQ(keeper.queuedEvents().front().data.ToString(), R"({"connecttype":"Wifi"})");
}

TEST_F(PlatformStandInsTest, TheAdvertisingIdentifierAnswersLaterWithTheDevicesIdOrAnError) {
  engine::test::TempDir dir;
  const struct {
    const char* facts;
    const char* identifier;
    const char* error;
  } cases[] = {
      {R"({"advertising_id": "38400000-8cf0-11bd-b23e-10b96e40000d"})", "38400000-8cf0-11bd-b23e-10b96e40000d", ""},
      {"{}", "", AdvertisingIdentifier::kNoIdentifier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.facts);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(dir.path() / "device.json") << c.facts;
    ASSERT_TRUE(engine::DeviceInfo::Load(dir.path() / "device.json"));
    int answers = 0;
    // "unset" differs from each expected value, so an empty identifier or error must have been
    // written by the callback.
    std::string identifier = "unset", error = "unset";
    AdvertisingIdentifier::Request([&](const std::string& id, bool, const std::string& e) {
      ++answers;
      identifier = id;
      error = e;
    });
    EXPECT_EQ(answers, 0) << "never inside the request";
    h.Step(2);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(identifier, c.identifier);
    EXPECT_EQ(error, c.error);
  }
  // Device facts are shared beyond this test, and the fixture's destructor does not reset them.
  engine::DeviceInfo::Reset();
}

}  // namespace
