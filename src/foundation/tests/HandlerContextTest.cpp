// Handler contexts: what they answer with and without a world, and the broadcast road.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldTestModel.h"
#include "foundation/base/GLibcRandR.h"
#include "foundation/world/GameWorld.h"
#include "foundation/replay/HandlerContext.h"
#include "foundation/world/PlayerData.h"
#include "foundation/base/TimeUtil.h"
#include "foundation/tracking/WakeClient.h"

using namespace Kestrix::BaseGame;

namespace {

// Always answers the same second, so the timestamp handed to the broadcast sender can be compared
// exactly.
struct FixedClock : TimeUtilDelegate {
  int64_t ServerTime() override { return 1700000000; }
};

// One recorded call of the broadcast sender. The members stay Nullable so that a missing value is
// not confused with an empty one.
struct Sent {
  Nullable<std::string> channel, type;
  Nullable<std::vector<Nullable<std::string>>> body;
  int64_t timestamp = 0;
};

}  // namespace

TEST(HandlerContextTest, WithoutAWorld) {
  auto random = std::make_shared<GLibcRandR>(42);
  auto wake = std::make_shared<WakeClient>();
  HandlerContext context("p-1", nullptr, 1546300800, random, wake);
  EXPECT_EQ(context.PlayerID, "p-1");
  EXPECT_EQ(context.ActionTime, 1546300800);
  EXPECT_EQ(context.Random, random);
  EXPECT_EQ(context.Wake(), wake);
  EXPECT_FALSE(context.SharedHandlerContext.has_value());
  EXPECT_EQ(context.PlayerData(), nullptr);
  EXPECT_EQ(context.GameConfigCollection(), nullptr);
  // A missing world is a hard error, unlike a world that merely has no sender, where the same call
  // does nothing.
  EXPECT_THROW(context.SendBroadcastMessage(std::string("c"), std::string("t"), std::nullopt), std::logic_error);
}

TEST(HandlerContextTest, WithAWorld) {
  PlayerDataFactory::SetInstance(std::make_shared<world_test::TestFactory>(std::make_shared<world_test::Journal>()));
  auto player = std::make_shared<PlayerData>(nullptr);
  auto world = std::make_shared<GameWorld>(nullptr, player, nullptr, nullptr);
  HandlerContext context("p-1", world, 0, nullptr, nullptr);
  EXPECT_EQ(context.PlayerData(), player);
  EXPECT_EQ(context.GameWorld, world);

  // The clock must be in place before the sends. The context's ActionTime is 0, so the 1700000000
  // seen below can only come from here.
  TimeUtil::Instance().Init(std::make_shared<FixedClock>());
  // No broadcast sender: nothing happens.
  EXPECT_NO_THROW(context.SendBroadcastMessage(std::string("c"), std::string("t"), std::nullopt));

  std::vector<Sent> sent;
  // The lambda holds sent by reference and sent is destroyed before world, so nothing may
  // broadcast once the test body has ended.
  world->SetSendBroadcastMessage([&](const Nullable<std::string>& channel, const Nullable<std::string>& type,
                                     const Nullable<std::vector<Nullable<std::string>>>& body, int64_t timestamp) {
    sent.push_back({channel, type, body, timestamp});
  });
  context.SendBroadcastMessage(std::string("clan"), std::string("hello"),
                               std::vector<Nullable<std::string>>{std::string("a"), std::nullopt});
  // One entry also shows that the earlier message, sent without a sender, was dropped and not
  // queued for later.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].channel, "clan");
  EXPECT_EQ(sent[0].type, "hello");
  ASSERT_TRUE(sent[0].body.has_value());
  // The null entry still counts: a body of "a" and null arrives with both places.
  EXPECT_EQ(sent[0].body->size(), 2u);
  EXPECT_EQ(sent[0].timestamp, 1700000000);
  // Clock and factory are shared by the whole process, so both are cleared for the tests that
  // follow.
  TimeUtil::Instance().Init(nullptr);
  PlayerDataFactory::SetInstance(nullptr);
}
