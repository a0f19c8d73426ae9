/*
 * Tests the smaller clients, each added to the service by its own extension and looked up through
 * it again. They follow a common path: an action is sent, the scripted reply updates the client's
 * state, and then the caller's callback runs, so several tests read that state from inside the
 * callback. One test leaves all but the core out and checks that lookups give null and that
 * notifications send nothing. The ping test is the exception to the path, as it needs no login and
 * uses an HTTP object of its own.
 */
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "clientsdk/clients/AccountBindActionClientExtension.h"
#include "clientsdk/clients/FriendActionClientExtension.h"
#include "clientsdk/clients/LiveEventActionClientExtension.h"
#include "clientsdk/clients/PingActionClientExtension.h"
#include "clientsdk/clients/PlayerMessageActionClientExtension.h"
#include "clientsdk/clients/ReferralCodeActionClientExtension.h"
#include "clientsdk/clients/TournamentActionClientExtension.h"
#include "clientsdk/clients/WorldMessageActionClientExtension.h"
#include "foundation/social/BroadcastMessageDTO.h"
#include "foundation/liveevent/LiveEventCollection.h"

using namespace Kestrix::BaseGame;
using namespace Kestrix::ClientSDK;
using ClientTest::ClientFixture;
using ClientTest::Failure;
using ClientTest::Result;

TEST(ReferralCodeActionClientTest, CachedBeforeTheCallerSeesTheReply) {
  ClientFixture f;
  ReferralCodeActionClientExtension::AddReferralCodeClient(*f.service);
  auto client = ReferralCodeActionClientExtension::GetReferralCodeClient(*f.service);
  EXPECT_EQ(client->ReferralCode(), std::nullopt) << "none before the first connect";
  f.Login();
  f.Tick();
  EXPECT_EQ(client->ReferralCode(), "") << "empty after a connect";

  f.answers["GetReferralCodeAction"] = [](const auto&) {
    return Result(R"({"s_t":"ReferralCodeDTO","referral_code":"KX7Q2M"})");
  };
  Nullable<std::string> seen;
  client->GetReferralCode([&](const NetActionCallbackContext& context) {
    EXPECT_TRUE(context.Success());
    // Copies the cached code while the callback runs. If the client filled its cache only
    // afterwards, this would still be the empty string left by the connect.
    seen = client->ReferralCode();
  });
  f.Run(1);
  EXPECT_EQ(seen, "KX7Q2M");

  // The handler is replaced after a good reply, so there is a cached code that the failure could
  // wrongly clear.
  f.answers["GetReferralCodeAction"] = [](const auto&) { return Failure(0x6003, "forward failed"); };
  int calls = 0;
  client->GetReferralCode([&](const NetActionCallbackContext& context) {
    ++calls;
    EXPECT_EQ(context.ErrorCode(), 0x6003);
  });
  f.Run(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client->ReferralCode(), "KX7Q2M") << "an error changes nothing";
  EXPECT_TRUE(f.log.log->Has("E GetReferralCodeAction return error 24579:forward failed"));
  f.service->Reset();
  EXPECT_EQ(client->ReferralCode(), "") << "empty after a disconnect";
}

TEST(DormantClientsTest, NoneIsAttachedUnlessAdded) {
  ClientFixture f;
  // Asking for a client that was not added gives null, so code that uses an optional client has to
  // check for it.
  EXPECT_EQ(FriendActionClientExtension::GetFriendClient(*f.service), nullptr);
  EXPECT_EQ(LiveEventActionClientExtension::GetLiveEventClient(*f.service), nullptr);
  EXPECT_EQ(PingActionClientExtension::GetPingClient(*f.service), nullptr);
  EXPECT_EQ(AccountBindActionClientExtension::GetAccountBindClient(*f.service), nullptr);
  EXPECT_EQ(TournamentActionClientExtension::GetTournamentActionClient(*f.service), nullptr);
  EXPECT_EQ(WorldMessageActionClientExtension::GetWorldMessageClient(*f.service), nullptr);
  // The worker's reactions find nothing to pass on.
  f.service->ActionWorker().ProcessNotification(0x2 | 0x8);
  f.Run(2);
  EXPECT_TRUE(f.SentOf("PullLiveEvent").empty());
  EXPECT_TRUE(f.SentOf("PullBroadcastMessages").empty());
}

TEST(PingActionClientTest, ReportsHalfTheRoundTripOrNothingOnATransportError) {
  ClientFixture f;
  // A separate fake, so the requests counted below are the pings alone.
  auto pingHttp = std::make_shared<SdkTest::FakeRemoteActionHttp>();
  PingActionClientExtension::AddPingClient(*f.service, "https://ping.test/ping", pingHttp);
  auto client = PingActionClientExtension::GetPingClient(*f.service);
  std::vector<int64_t> latencies;
  client->SendPing([&](int64_t latency) { latencies.push_back(latency); });
  client->SendPing([&](int64_t latency) { latencies.push_back(latency); });
  // Both pings are open at the same time, and each is answered by its position in this list. The
  // check also guards the indexing that follows.
  ASSERT_EQ(pingHttp->requests.size(), 2u);
  EXPECT_EQ(pingHttp->requests[0].url, "https://ping.test/ping");
  EXPECT_EQ(pingHttp->requests[0].body, "{}");
  EXPECT_EQ(pingHttp->requests[0].options.timeout, 60);
  EXPECT_EQ(pingHttp->requests[0].options.networkStatusMonitorAbortTimeout, 120);
  EXPECT_TRUE(pingHttp->requests[0].options.ignoreNetWorkError);
  EXPECT_FALSE(pingHttp->requests[0].options.acceptGzipEncoding);
  // The clock moves while both requests are open. The first answer sees a round trip of 250
  // milliseconds and reports half of it, 125.
  f.clock->milliseconds += 250;
  pingHttp->Answer(0, "{}");
  // This ping fails with 0x20002, logged as 131074. Its callback is not called, so the list keeps
  // its single entry.
  pingHttp->Answer(1, 0x20002, std::string("connection refused"), std::nullopt);
  EXPECT_EQ(latencies, std::vector<int64_t>{125});
  EXPECT_TRUE(f.log.log->Has("E caught error in ping response, status: 131074, error: connection refused"));
}

TEST(AccountBindActionClientTest, TheTokenQueryCallsExactlyOneOfItsCallbacks) {
  struct Case {
    const char* name;
    SdkTest::Item answer;
    std::vector<std::string> calls;
  };
  // The third case expects neither callback: the request succeeds, but the reply is not a token
  // record. In the second, the failure callback gets the plain error code, 0x80001 or 524289 in
  // decimal.
  const std::vector<Case> cases = {
      {"success", Result(R"({"s_t":"PlatformBindQueryTokenResponse","platform":"Facebook","social_token":"tok-9"})"),
       {"success:tok-9"}},
      {"failure", Failure(0x80001, "no binding service"), {"failure:524289"}},
      {"success of another class", Result(R"({"s_t":"ReferralCodeDTO","referral_code":"X"})"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientFixture f;
    AccountBindActionClientExtension::AddAccountBindClient(*f.service);
    auto client = AccountBindActionClientExtension::GetAccountBindClient(*f.service);
    f.answers["PlatformBindQueryTokenAction"] = [&](const auto&) { return c.answer; };
    f.Login();
    f.Tick();
    std::vector<std::string> calls;
    client->QueryBindToken(
        AccountServicePlatform::Facebook, [&](const std::string& token) { calls.push_back("success:" + token); },
        [&](int code) { calls.push_back("failure:" + std::to_string(code)); });
    f.Run(1);
    EXPECT_EQ(calls, c.calls);
    // An assertion, because the next check takes the first element.
    ASSERT_EQ(f.SentOf("PlatformBindQueryTokenAction").size(), 1u);
    EXPECT_EQ(f.SentOf("PlatformBindQueryTokenAction")[0].action.Find("platform")->AsString(), "Facebook")
        << "by name, as the reply";
  }
}

TEST(WorldMessageActionClientTest, TheNewestSendTimeIsAskedForNext) {
  struct Case {
    const char* name;
    std::vector<int64_t> offsets;  // send times relative to the connect second
    int64_t last;                  // relative to the connect second
    bool synced;
  };
  // With offsets 5 and -5 the time moves to five seconds after the connect. With -5 alone it stays
  // at the connect second, as an older message never moves it back, but the message is still
  // announced. An empty reply announces nothing.
  const std::vector<Case> cases = {
      {"a newer and an older", {5, -5}, 5, true},
      {"only older ones", {-5}, 0, true},
      {"none", {}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientFixture f;
    WorldMessageActionClientExtension::AddWorldMessageClient(*f.service);
    auto client = WorldMessageActionClientExtension::GetWorldMessageClient(*f.service);
    f.Login();
    // Read right after the login, as the base to which the offsets are added, both in the reply
    // and in the expected times.
    const int64_t connected = f.Now();
    f.answers["PullBroadcastMessages"] = [&](const auto&) {
      std::string list;
      for (int64_t offset : c.offsets)
        list += (list.empty() ? "" : ",") + std::string(R"({"message_id":"b","send_timestamp":)") +
                std::to_string(connected + offset) + "}";
      return Result(R"({"s_t":"PullBroadcastMessagesResponse","msgs":[)" + list + "]}");
    };
    f.Run(2);
    ASSERT_EQ(f.SentOf("PullBroadcastMessages").size(), 1u);
    EXPECT_EQ(f.SentOf("PullBroadcastMessages")[0].action.Find("last_update_time")->AsInt64(), connected);
    EXPECT_EQ(client->GetLastBroadcastMessageTimestamp(), connected + c.last);
    EXPECT_EQ(f.LastBody("SyncBroadcastMessage") != nullptr, c.synced);
    if (c.synced) {
      const auto& body = std::any_cast<const std::vector<std::shared_ptr<BroadcastMessageDTO>>&>(
          *f.LastBody("SyncBroadcastMessage"));
      // Older messages are passed on too: the body holds as many as the reply, whatever their send
      // times.
      EXPECT_EQ(body.size(), c.offsets.size());
    }
    f.Run(298);
    EXPECT_EQ(f.SentOf("PullBroadcastMessages").size(), 1u);
    f.Run(3);
    ASSERT_EQ(f.SentOf("PullBroadcastMessages").size(), 2u) << "every 300 seconds";
    // The second pull asks from the newest time seen so far, which is again the connect second
    // where no newer message came.
    EXPECT_EQ(f.SentOf("PullBroadcastMessages")[1].action.Find("last_update_time")->AsInt64(), connected + c.last);
  }
}

TEST(LiveEventActionClientTest, ANewerReplyIsActivatedAndSwappedIn) {
  ClientFixture f;
  LiveEventActionClientExtension::AddLiveEventClient(*f.service);
  auto client = LiveEventActionClientExtension::GetLiveEventClient(*f.service);
  f.answers["PullLiveEvent"] = [](const auto&) {
    return Result(R"({"s_t":"LiveEventsResponseDTO","events":[],"version":12})");
  };
  f.Login();
  f.Tick();
  // Taken after the login and before the notification, so the later comparison shows that the
  // collection was replaced by the reply.
  auto before = f.service->DataContext().GameWorld->LiveEventData();
  f.service->ActionWorker().ProcessNotification(0x8);
  // Leaves time for two exchanges: the pull and its reply, then the activation that carries the
  // version 12 from that reply.
  f.Run(3);
  auto activated = f.SentOf("ActiveLiveEventConfig");
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_EQ(activated[0].action.Find("live_event_ver")->AsInt64(), 12);
  ASSERT_NE(f.LastBody("NewLiveEventConfig"), nullptr);
  auto sent = std::any_cast<std::shared_ptr<LiveEventCollection>>(*f.LastBody("NewLiveEventConfig"));
  // The game world and the announcement hold the same object, not two equal ones.
  EXPECT_EQ(f.service->DataContext().GameWorld->LiveEventData(), sent);
  EXPECT_NE(sent, before);
  EXPECT_EQ(client->CurrentLiveEventRev, -1) << "only the login sets it";
}

TEST(TournamentActionClientTest, ARewardMessageBecomesPending) {
  ClientFixture f;
  // The message client is needed as well, since the reward arrives as a player message and is kept
  // there as pending.
  PlayerMessageActionClientExtension::AddPlayerMessageClient(*f.service);
  TournamentActionClientExtension::AddTournamentClient(*f.service);
  auto client = TournamentActionClientExtension::GetTournamentActionClient(*f.service);
  f.answers["GetTournamentSettings"] = [](const auto&) {
    return Result(R"({"s_t":"TournamentConfigCollection","configs":[]})");
  };
  f.answers["GetTournamentReward"] = [](const auto&) {
    return Result(R"({"s_t":"PlayerMessage","msg_index":1,"msg_id":"tr-1","msg_category":"TournamentReward",)"
                  R"("msg_type":"TournamentReward","attached_items":[]})");
  };
  f.Login();
  f.Run(1);
  EXPECT_NE(client->Settings(), nullptr) << "fetched on connect";
  // Set only in the callback, so it shows that the message was already pending when the caller was
  // told.
  bool pending = false;
  client->RedeemReward("cup", "cup-week-3", [&](const NetActionCallbackContext&) {
    pending = PlayerMessageActionClientExtension::GetPlayerMessageClient(*f.service)->IsPending("tr-1");
  });
  f.Run(1);
  EXPECT_TRUE(pending);
  auto sent = f.SentOf("GetTournamentReward");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].action.Find("tournament_id")->AsString(), "cup");
  EXPECT_EQ(sent[0].action.Find("event_id")->AsString(), "cup-week-3");
}
