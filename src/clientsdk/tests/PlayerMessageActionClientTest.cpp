/*
 * Drives the player message client through a scripted server and checks how it pulls, reports and
 * claims messages. A pull sends one start value for each category it asks about; the messages in
 * the reply raise those values, and new ones become pending and are announced in a
 * SyncPlayerMessage. Claiming moves a message from pending to processed and sends an action to the
 * server. Time only passes through Tick and Run, so a test has to run the clock before it looks at
 * what was sent or delivered.
 */
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "clientsdk/clients/PlayerMessageActionClientExtension.h"
#include "foundation/actions/PlayerNotificationFlags.h"
#include "foundation/records/SerializableDataLibrary.h"

using namespace Kestrix::BaseGame;
using namespace Kestrix::ClientSDK;
using ClientTest::ClientFixture;
using ClientTest::MessageJson;
using ClientTest::MessageListJson;
using ClientTest::Result;

namespace {

// Flattens the start list into strings such as "ReferralCode=7", keeping the order of the members,
// so that a comparison checks the order as well. The action must contain a "start_list", because
// the result of Find is used directly.
template <class Sent>
std::vector<std::string> StartListOf(const Sent& pull) {
  std::vector<std::string> entries;
  for (const auto& member : pull.action.Find("start_list")->Members())
    entries.push_back(member.name + "=" + std::to_string(member.value.AsInt64()));
  return entries;
}

// A client fixture with the message client attached and a scripted answer for pulls. Tests fill
// pullReplies, usually before the login, since the first pull leaves soon after it.
struct MessageFixture : ClientFixture {
  MessageFixture() {
    PlayerMessageActionClientExtension::AddPlayerMessageClient(*service);
    client = PlayerMessageActionClientExtension::GetPlayerMessageClient(*service);
    answers["PullMessagesAction"] = [this](const engine::json::JsonValue&) {
      // Each pull uses up one reply from the front. Once the script is empty the answer is an
      // empty list, so additional pulls add no messages and cannot disturb the result.
      std::string reply = pullReplies.empty() ? MessageListJson({}) : pullReplies.front();
      if (!pullReplies.empty()) pullReplies.erase(pullReplies.begin());
      return Result(reply);
    };
  }
  // The "start_list" of each pull sent, as "key=value" in order.
  std::vector<std::vector<std::string>> StartLists() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& pull : SentOf("PullMessagesAction")) out.push_back(StartListOf(pull));
    return out;
  }
  // The ids of each "SyncPlayerMessage" body.
  std::vector<std::vector<std::string>> Synced() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& [name, body] : messages) {
      if (name != "SyncPlayerMessage") continue;
      std::vector<std::string> ids;
      // The cast throws if the body has another type, so a changed body fails the test loudly. A
      // message without an id would show up as "?".
      for (const auto& m : std::any_cast<const PlayerMessageList&>(body)) ids.push_back(m->msgId.value_or("?"));
      out.push_back(ids);
    }
    return out;
  }
  std::vector<std::string> pullReplies;
  std::shared_ptr<PlayerMessageActionClient> client;
};

}  // namespace

TEST(PlayerMessageActionClientTest, FirstPullCarriesAllFiveCategoriesLaterPullsThree) {
  MessageFixture f;
  f.pullReplies = {MessageListJson({MessageJson("r7", "ReferralCode", "ReferralCodeCounting", 7),
                                    MessageJson("a2", "AttachableMessage", "RedeemMail", 2)})};
  f.Login();
  const int64_t connected = f.Now();
  f.Tick();
  EXPECT_TRUE(f.SentOf("PullMessagesAction").empty()) << "the connecting second itself does not pull";
  while (f.Now() == connected) f.Tick();
  f.Run(1);
  ASSERT_EQ(f.SentOf("PullMessagesAction").size(), 1u) << "the first pull leaves within about a second";
  // One second and then 298 stay below the 300 since the first pull, and the three seconds that
  // follow step over the limit with a little to spare.
  f.Run(298);
  EXPECT_EQ(f.SentOf("PullMessagesAction").size(), 1u);
  f.Run(3);
  ASSERT_EQ(f.SentOf("PullMessagesAction").size(), 2u) << "the next 300 seconds after";
  // The second list shows what the first reply taught the client: index 2 for AttachableMessage
  // and 7 for ReferralCode. No NotificationMessage has arrived, so that one still asks from -1.
  EXPECT_EQ(f.StartLists(), (std::vector<std::vector<std::string>>{
                                {"AttachableMessage=-1", "NotificationMessage=-1", "ReferralCode=-1",
                                 "IapRedeemMessage=-1", "TournamentReward=-1"},
                                {"AttachableMessage=2", "NotificationMessage=-1", "ReferralCode=7"}}));
  EXPECT_EQ(f.SentOf("PullMessagesAction")[0].channel, "Player");
}

TEST(PlayerMessageActionClientTest, OnlyNewMessagesAreReported) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;  // one pull reply each
    // One inner list per SyncPlayerMessage. An empty outer list means that none was sent at all,
    // which differs from sending one without messages.
    std::vector<std::vector<std::string>> synced;
  };
  const std::string a1 = MessageJson("a1", "AttachableMessage", "RedeemMail", 1);
  const std::string a2 = MessageJson("a2", "AttachableMessage", "RedeemMail", 2);
  const std::vector<Case> cases = {
      {"empty list", {MessageListJson({})}, {}},
      {"no result", {"null"}, {}},
      {"a result of another class", {R"({"s_t":"ReferralCodeDTO","referral_code":"X"})"}, {}},
      {"two new", {MessageListJson({a1, a2})}, {{"a1", "a2"}}},
      {"a repeat within one reply", {MessageListJson({a1, a1, a2})}, {{"a1", "a2"}}},
      {"already pending", {MessageListJson({a1}), MessageListJson({a1, a2})}, {{"a1"}, {"a2"}}},
      {"every one pending", {MessageListJson({a1, a2}), MessageListJson({a2, a1})}, {{"a1", "a2"}}},
      {"a test message is never reported", {MessageListJson({MessageJson("t1", "AttachableMessage", "TestMessage", 3)})}, {}},
      {"no id", {MessageListJson({R"({"msg_index":4,"msg_category":"AttachableMessage","msg_type":"RedeemMail"})"})}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageFixture f;
    f.pullReplies = c.replies;
    f.Login();
    f.Run(2);
    // The first reply goes to the pull that follows the login. Each further one needs the next
    // pull brought forward, or it would wait out the 300 seconds.
    for (size_t i = 1; i < c.replies.size(); ++i) {
      f.client->UpdatePullMessagesNextSentTime(true);
      f.Run(2);
    }
    // Proves that every scripted reply was really fetched; otherwise a pull that never left would
    // pass for a reply without new messages.
    EXPECT_EQ(f.SentOf("PullMessagesAction").size(), c.replies.size());
    EXPECT_EQ(f.Synced(), c.synced);
  }
}

TEST(PlayerMessageActionClientTest, StartValuesRiseWithEveryMessageSeenAndRestartAtEveryLogin) {
  MessageFixture f;
  f.Login();
  // Hands a message straight to the client, with no pull involved, and returns whether it was
  // accepted as a new pending one.
  auto seen = [&](const std::string& json) {
    return f.client->AddNewPendingPlayerMessage(
        SerializableDataLibrary::Instance()->SerializeFromJsonString<PlayerMessage>(json));
  };
  f.Run(1);
  EXPECT_TRUE(seen(MessageJson("r7", "ReferralCode", "ReferralCodeCounting", 7)));
  // The id r7 is already pending, so the message is refused, yet its index 9 still lifts the start
  // value from 7 to 9.
  EXPECT_FALSE(seen(MessageJson("r7", "ReferralCode", "ReferralCodeCounting", 9))) << "duplicate";
  EXPECT_EQ(f.client->StartOf(PlayerMessageCategory::ReferralCode), 9) << "a duplicate raises it as well";
  EXPECT_TRUE(seen(MessageJson("n3", "4", "Note", 3))) << "a decimal category is accepted";
  EXPECT_EQ(f.client->StartOf(PlayerMessageCategory::NotificationMessage), 3);
  EXPECT_TRUE(seen(MessageJson("x5", "Unheard", "Note", 5))) << "an unknown category is kept, only not counted";
  EXPECT_TRUE(seen(MessageJson("x6", "99", "Note", 6)));
  // A new id with a lower index: the message is accepted, but 1 does not replace the 9 reached
  // before.
  EXPECT_TRUE(seen(MessageJson("r1", "ReferralCode", "ReferralCodeCounting", 1)));
  EXPECT_EQ(f.client->StartOf(PlayerMessageCategory::ReferralCode), 9) << "never lowered";

  // The next login may be another profile's, whose mail counts from 0 again.
  f.service->Reset();
  EXPECT_EQ(f.client->StartOf(PlayerMessageCategory::ReferralCode), -1) << "forgotten at the disconnect";
  f.Login();
  f.Run(2);
  auto pulls = f.SentOf("PullMessagesAction");
  ASSERT_FALSE(pulls.empty());
  EXPECT_EQ(StartListOf(pulls.back()), (std::vector<std::string>{"AttachableMessage=-1", "NotificationMessage=-1",
                                                                 "ReferralCode=-1", "IapRedeemMessage=-1",
                                                                 "TournamentReward=-1"}));
  // The same id was accepted before the reset, so it can only count as new here if the pending
  // list was cleared in between.
  EXPECT_TRUE(seen(MessageJson("r7", "ReferralCode", "ReferralCodeCounting", 7))) << "pending emptied by the connect";
}

TEST(PlayerMessageActionClientTest, ClaimingSendsTheMessageOnceAndOnlyWhenPending) {
  MessageFixture f;
  f.pullReplies = {MessageListJson({MessageJson("a1", "AttachableMessage", "RedeemMail", 1, {{2, 5}, {3, 1}})})};
  f.Login();
  f.Run(2);
  ASSERT_TRUE(f.client->IsPending("a1"));

  // The items come back at once, before the claim has reached the server. A second call for the
  // same id finds nothing pending and returns no value.
  auto items = f.client->RunMessageAction("a1");
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[0]->ItemId, 2);
  EXPECT_EQ((*items)[1]->Amount, 1);
  EXPECT_TRUE(f.client->IsProcessed("a1"));
  EXPECT_FALSE(f.client->RunMessageAction("a1").has_value());
  EXPECT_TRUE(f.log.log->Has("E RunMessageAction" + std::string("a1") + " failed, because it is not in PendingList"));
  EXPECT_FALSE(f.client->RunMessageAction("never-seen").has_value());
  // Runs only after the two refused calls, so a claim wrongly queued by either of them would leave
  // as well and break the count of one.
  f.Run(3);

  auto claims = f.SentOf("ProcessMessageAction");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].channel, "OrderPlayer");
  // Compares the whole text, so the order of the fields matters as much as their values.
  EXPECT_EQ(claims[0].action.ToString(),
            R"({"s_t":"ProcessMessageAction","message_category":"AttachableMessage","message_type":"RedeemMail",)"
            R"("message_id":"a1","message_items":[{"id":2,"amount":5},{"id":3,"amount":1}],"protocol_version":"default"})");

  // The same message from the server again: processed, so not new.
  f.client->UpdatePullMessagesNextSentTime(true);
  f.pullReplies = {MessageListJson({MessageJson("a1", "AttachableMessage", "RedeemMail", 1, {{2, 5}})})};
  f.Run(2);
  // Still the single report from the first pull; the repeated a1 added none.
  EXPECT_EQ(f.Synced().size(), 1u);
  EXPECT_TRUE(f.log.log->Has("W NewPlayerMessagea1 incoming, but already processed"));
}

TEST(PlayerMessageActionClientTest, TestMessagesAreClaimedOnePerTick) {
  MessageFixture f;
  f.pullReplies = {MessageListJson({MessageJson("t1", "AttachableMessage", "TestMessage", 1),
                                    MessageJson("t2", "AttachableMessage", "TestMessage", 2),
                                    MessageJson("m3", "AttachableMessage", "RedeemMail", 3)})};
  f.Login();
  // The reply is delivered at the start of a tick; the clients' update that follows claims one.
  for (int i = 0; i < 50 && !f.client->IsProcessed("t1"); ++i) f.Tick();
  ASSERT_TRUE(f.client->IsProcessed("t1"));
  EXPECT_TRUE(f.client->IsPending("t2")) << "one claim per tick";
  f.Tick();
  EXPECT_TRUE(f.client->IsProcessed("t2"));
  EXPECT_TRUE(f.client->IsPending("m3")) << "other messages wait for their claimer";
  EXPECT_EQ(f.Synced(), (std::vector<std::vector<std::string>>{{"m3"}}));
}

TEST(PlayerMessageActionClientTest, NotificationFlagBringsThePullForward) {
  MessageFixture f;
  int heartbeats = 0;
  // The second heartbeat's answer tells of a new message.
  f.answers["HeartBeat"] = [&](const auto&) {
    return Result("null", ++heartbeats == 2 ? static_cast<int64_t>(PlayerNotificationFlags::NewPlayerMessage) : 0);
  };
  f.Login();
  // Stops as soon as the second heartbeat has been answered, so the count below is taken before
  // the flag has led to another pull.
  for (int i = 0; i < 1000 && heartbeats < 2; ++i) f.Tick();
  ASSERT_EQ(heartbeats, 2);
  EXPECT_EQ(f.SentOf("PullMessagesAction").size(), 1u);
  f.Run(2);
  EXPECT_EQ(f.SentOf("PullMessagesAction").size(), 2u) << "flag 1 on an answer: pulled the next second";

  f.service->Reset();
  f.service->PullPlayerMessagesNow();
  f.Run(5);
  EXPECT_EQ(f.SentOf("PullMessagesAction").size(), 2u) << "while disconnected nothing leaves";
}
