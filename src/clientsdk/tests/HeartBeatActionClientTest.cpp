/*
 * Tests when heartbeats leave, what postpones them and what is recorded about their round trips.
 * Each service test drives a ClientFixture on the virtual clock: a login connects the client at
 * the next tick, a heartbeat is queued then, and the following tick sends it. Sends are seen
 * either as actions the server received or as moves of the client's next-send time.
 */
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "TestActions.h"
#include "clientsdk/clients/HeartBeatActionClientExtension.h"

using namespace Kestrix::ClientSDK;
using ClientTest::ClientFixture;

namespace {

// The Unix seconds at which the client queued a heartbeat; in a service with
// no other traffic its next-send time moves only then.
std::vector<int64_t> HeartBeatSeconds(ClientFixture& f, int64_t seconds,
                                      const std::function<void(int64_t elapsed)>& everySecond = nullptr) {
  // Returns the seconds of the sends, and also serves as a plain driver for tests that pass
  // everySecond and ignore the result. The hook runs before the first of each second's ten ticks.
  auto client = HeartBeatActionClientExtension::GetHeartBeatClient(*f.service);
  std::vector<int64_t> out;
  int64_t start = f.Now();
  int64_t next = client->GetNextSentHeartBeatTime();
  for (int64_t tick = 0; tick < seconds * 10; ++tick) {
    if (everySecond && tick % 10 == 0) everySecond(f.Now() - start);
    f.Tick();
    if (client->GetNextSentHeartBeatTime() != next) {
      next = client->GetNextSentHeartBeatTime();
      // A move to another value only becomes the new base for comparison; it is recorded only if
      // it lies exactly one interval after now.
      if (next == f.Now() + HeartBeatActionClient::HeartBeartIntervalSeconds) out.push_back(f.Now());
    }
  }
  return out;
}

}  // namespace

TEST(HeartBeatActionClientTest, TheServiceAttachesOneAndKeepsTheFirst) {
  ClientFixture f;
  auto first = HeartBeatActionClientExtension::GetHeartBeatClient(*f.service);
  ASSERT_NE(first, nullptr);
  HeartBeatActionClientExtension::AddHeartBeatClient(*f.service);
  EXPECT_EQ(HeartBeatActionClientExtension::GetHeartBeatClient(*f.service), first);
  EXPECT_EQ(f.service->ActionClients().size(), 1u);
}

TEST(HeartBeatActionClientTest, SentOnConnectThenAfterMoreThanSixtyQuietSeconds) {
  ClientFixture f;
  f.Login();
  const int64_t connected = f.Now();  // the first tick stays in this second
  std::vector<int64_t> sends = HeartBeatSeconds(f, 200);
  // A send in second t: the next leaves at the first tick whose now is t + 61.
  EXPECT_EQ(sends, (std::vector<int64_t>{connected, connected + 61, connected + 122, connected + 183}));
  f.Tick();
  EXPECT_EQ(f.SentOf("HeartBeat").size(), 4u) << "every queued heartbeat reached the wire";
  for (const auto& one : f.SentOf("HeartBeat")) EXPECT_EQ(one.channel, "Player");
}

TEST(HeartBeatActionClientTest, ActionsOnChannelsOneAndTwoPostponeIt) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Kestrix::BaseGame::BaseAction>()> make;
    size_t heartbeats;  // over 300 seconds with such an action every 50 seconds
  };
  // The extra actions run at 50, 100, 150, 200 and 250 seconds. On the first two channels no gap
  // exceeds 50 seconds, so only the heartbeat sent on connecting remains. The social channel
  // postpones nothing, which leaves sends at about 0, 61, 122, 183 and 244.
  const std::vector<Case> cases = {
      {"order channel", [] { return std::make_shared<SdkTest::StoryStep>(1); }, 1},
      {"player channel", [] { return std::make_shared<SdkTest::PlayerQuery>(1); }, 1},
      {"social channel", [] { return std::make_shared<SdkTest::SocialQuery>(); }, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientFixture f;
    f.Login();
    f.Tick();
    HeartBeatSeconds(f, 300, [&](int64_t elapsed) {
      if (elapsed > 0 && elapsed % 50 == 0) f.service->ActionWorker().RunAction(c.make());
    });
    f.Tick();
    EXPECT_EQ(f.SentOf("HeartBeat").size(), c.heartbeats);
  }
}

TEST(HeartBeatActionClientTest, DisconnectStopsItAndTheNextLoginStartsAgain) {
  ClientFixture f;
  auto client = HeartBeatActionClientExtension::GetHeartBeatClient(*f.service);
  // Disconnecting a client that was never connected is allowed and changes nothing.
  client->Disconnect(f.Now());
  EXPECT_FALSE(client->IsConnected());
  f.Run(120);
  EXPECT_TRUE(f.SentOf("HeartBeat").empty()) << "never connected: nothing is sent";

  f.Login();
  f.Run(2);
  ASSERT_EQ(f.SentOf("HeartBeat").size(), 1u);
  f.service->Reset();
  // Long enough for three more heartbeats if the client were still connected.
  f.Run(200);
  EXPECT_EQ(f.SentOf("HeartBeat").size(), 1u) << "disconnected by the reset";
  f.Login();
  f.Run(2);
  // The new login sends at once instead of waiting out an interval from the earlier connection.
  EXPECT_EQ(f.SentOf("HeartBeat").size(), 2u);
}

TEST(HeartBeatActionClientTest, StatisticsOfTheRoundTrips) {
  struct Case {
    const char* name;
    std::vector<float> samples;
    float min, max, last, average;
  };
  // A minimum of 0 counts as not yet set, so 0, 0.5, 0.75 gives a minimum of 0.5. The zero sample
  // still counts in the average: 1.25 over 3.
  const std::vector<Case> cases = {
      {"none", {}, 0, 0, 0, 0},
      {"the first sets all", {0.25f}, 0.25f, 0.25f, 0.25f, 0.25f},
      {"a zero is replaced as the minimum", {0.0f, 0.5f, 0.75f}, 0.5f, 0.75f, 0.75f, 1.25f / 3},
      {"smaller and larger", {0.5f, 0.25f, 1.0f}, 0.25f, 1.0f, 1.0f, 1.75f / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeartBeatActionClient::HeartBeartStatistics s;
    for (float sample : c.samples) s.AddSample(sample);
    EXPECT_FLOAT_EQ(s.SampleCount, static_cast<float>(c.samples.size()));
    EXPECT_FLOAT_EQ(s.MinDelay, c.min);
    EXPECT_FLOAT_EQ(s.MaxDelay, c.max);
    EXPECT_FLOAT_EQ(s.LastDelay, c.last);
    EXPECT_FLOAT_EQ(s.AverageDelay(), c.average);
  }
}

TEST(HeartBeatActionClientTest, AFailedHeartBeatIsStillASample) {
  ClientFixture f;
  f.answers["HeartBeat"] = [](const auto&) { return ClientTest::Failure(0x6004, "forward call failed"); };
  // Off before the first tick, since Tick would otherwise answer the batch itself and shorten the
  // measured delay.
  f.autoAnswer = false;
  f.Login();
  f.Tick();  // connect: queued
  f.Tick();  // sent
  f.Run(1);
  f.AnswerOpenBatches();  // answered 1.1 s after it was queued
  f.Tick();               // delivered
  const auto& statistics = HeartBeatActionClientExtension::GetHeartBeatClient(*f.service)->Statistics();
  EXPECT_FLOAT_EQ(statistics.SampleCount, 1);
  // The sample runs from queueing to delivery: 0.1 s until sent, 1 s open and 0.1 s until the next
  // tick delivers the failure.
  EXPECT_NEAR(statistics.LastDelay, 1.2f, 0.001f);
}
