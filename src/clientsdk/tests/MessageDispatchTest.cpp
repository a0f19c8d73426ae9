/*
 * Checks how named events published through EventCenter reach two singleton dispatchers,
 * MessageHandler by command name and PlayerMessageHandler by message category and type. Publish
 * wraps a name and a body in an event, and the tests read the recorded calls as soon as it
 * returns, so dispatch has to finish within that call. The dispatchers outlive each test while the
 * handlers write to its local vectors or Journal, so every test unregisters what it registered. A
 * handler left behind would write to dead stack memory on a later publish.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestRemoteService.h"
#include "clientsdk/dispatch/MessageHandler.h"
#include "clientsdk/dispatch/PlayerMessageHandler.h"
#include "clientsdk/service/RemoteServiceEvent.h"
#include "foundation/messages/PlayerMessage.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/util/events/EventCenter.h"

using namespace Kestrix::BaseGame;
using namespace Kestrix::ClientSDK;
using Category = PlayerMessageCategory;

namespace {

// An event class of the game, derived as the remote manager's is.
class GameRemoteServiceEvent : public RemoteServiceEvent {
 public:
  VANTOREL_EVENT(GameRemoteServiceEvent, RemoteServiceEvent)
  using RemoteServiceEvent::RemoteServiceEvent;
};

// The category is passed as text, not as the enum, so tests can also send decimal or unknown
// categories.
std::shared_ptr<PlayerMessage> Message(const std::string& id, const std::string& category, const std::string& type) {
  auto m = std::make_shared<PlayerMessage>();
  m->msgId = id;
  m->msgCategory = category;
  m->msgType = type;
  return m;
}

// Records "name:id,id" for each call of a player-message handler.
struct Journal {
  // The returned handler points back at this Journal, which must therefore outlive the
  // registration. Callers keep the handler in a variable because the same one is needed again to
  // unregister it.
  PlayerMessageHandler::OnRecivePlayerMessage Handler(const std::string& name) {
    return [this, name](const PlayerMessageList& messages) {
      std::string ids;
      // A message without an id is written as "?". The pointer is dereferenced unchecked, so a
      // null entry must not reach this handler.
      for (const auto& m : messages) ids += (ids.empty() ? "" : ",") + m->msgId.value_or("?");
      lines.push_back(name + ":" + ids);
    };
  }
  std::vector<std::string> lines;
};

// The body's exact type matters, since std::any does not convert: an int32_t handler needs an
// int32_t here.
void Publish(const std::string& message, std::any body) {
  GameRemoteServiceEvent event(message, std::move(body));
  Vantorel::Events::EventCenter::Instance().Publish(nullptr, event, true);
}

}  // namespace

TEST(MessageHandlerTest, NamesDispatchInRegistrationOrderUntilUnregistered) {
  MessageHandler& dispatcher = MessageHandler::Instance();
  std::vector<std::string> calls;
  MessageHandler::OnReciveMessage first = [&](const std::string& name, const std::any& body) {
    calls.push_back("first " + name + "=" + std::to_string(std::any_cast<int32_t>(body)));
  };
  MessageHandler::OnReciveMessage second = [&](const std::string& name, const std::any&) {
    calls.push_back("second " + name);
  };
  dispatcher.Register("SessionExpired", first);
  dispatcher.Register("SessionExpired", second);
  Publish("SessionExpired", int32_t{0x6009});
  // No handler has this name. Were it to reach the first one, the cast of a string to int32_t
  // would throw and fail the test.
  Publish("NewShopData", std::string());
  // 0x6009 is 6 * 4096 + 9 = 24585, which shows that the body arrives intact.
  EXPECT_EQ(calls, (std::vector<std::string>{"first SessionExpired=24585", "second SessionExpired"}));

  calls.clear();
  dispatcher.Unregister("SessionExpired", first);
  dispatcher.Unregister("SessionExpired", first);  // no longer there: nothing happens
  // Unregistering under a name that has no handlers must be harmless too.
  dispatcher.Unregister("NeverRegistered", second);
  Publish("SessionExpired", int32_t{1});
  EXPECT_EQ(calls, std::vector<std::string>{"second SessionExpired"});
  dispatcher.Unregister("SessionExpired", second);
  EXPECT_FALSE(dispatcher.HasHandlers("SessionExpired"));
  calls.clear();
  Publish("SessionExpired", int32_t{1});
  EXPECT_TRUE(calls.empty());
}

TEST(MessageHandlerTest, AThrowingHandlerEndsTheDispatchOfThatCommand) {
  MessageHandler& dispatcher = MessageHandler::Instance();
  std::vector<std::string> calls;
  MessageHandler::OnReciveMessage broken = [](const std::string&, const std::any&) {
    throw std::runtime_error("flow hub failed");
  };
  MessageHandler::OnReciveMessage after = [&](const std::string& name, const std::any&) { calls.push_back(name); };
  dispatcher.Register("ClientDisconnected", broken);
  dispatcher.Register("ClientDisconnected", after);
  // The exception travels through EventCenter back to the publisher, and the handler registered
  // after the broken one is not called.
  EXPECT_THROW(Publish("ClientDisconnected", int32_t{0x2000C}), std::runtime_error);
  EXPECT_TRUE(calls.empty());
  dispatcher.Unregister("ClientDisconnected", broken);
  dispatcher.Unregister("ClientDisconnected", after);
}

TEST(PlayerMessageHandlerTest, SyncedListsReachTheirCategoryAndTypeHandlersInListOrder) {
  PlayerMessageHandler& dispatcher = PlayerMessageHandler::Instance();
  Journal journal;
  auto all = journal.Handler("all");
  auto referral = journal.Handler("referral");
  auto reward = journal.Handler("reward");
  auto mail = journal.Handler("mail");
  dispatcher.SubscribeAllMessages(all);
  dispatcher.Register(Category::ReferralCode, referral);
  dispatcher.Register(Category::ReferralCode, "InputReferralCodeReward", reward);
  dispatcher.Register(Category::AttachableMessage, "RedeemMail", mail);

  // The entries r3 and m2 are the edge cases: "3" is accepted as the number of ReferralCode, while
  // "redeemmail" differs from the registered type in case, so m2 reaches only the catch-all
  // handler, as does i1.
  PlayerMessageList list = {Message("r1", "ReferralCode", "InputReferralCodeReward"),
                            Message("m1", "AttachableMessage", "RedeemMail"),
                            Message("r2", "ReferralCode", "ReferralCodeCounting"),
                            Message("r3", "3", "InputReferralCodeReward"),
                            Message("m2", "AttachableMessage", "redeemmail"),
                            Message("i1", "IapRedeemMessage", "IapRedeem")};
  Publish("SyncPlayerMessage", list);
  // Each handler gets one call with all its messages, ids in list order. The catch-all comes
  // first, then the category, then the types. Mail precedes reward although reward was registered
  // earlier and r1 stands before m1, so neither order decides between type handlers.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"all:r1,m1,r2,r3,m2,i1", "referral:r1,r2,r3", "mail:m1",
                                                     "reward:r1,r3"}))
      << "type matching is case-sensitive; a decimal category counts";

  journal.lines.clear();
  // A body of the wrong type is ignored without an exception, and a proper list under another
  // command name is not dispatched either.
  Publish("SyncPlayerMessage", std::string("not a list"));
  Publish("SyncBroadcastMessage", list);
  EXPECT_TRUE(journal.lines.empty());

  // EXPECT checks let the test run on after a failure, so these lines still detach the handlers
  // before the journal goes away.
  dispatcher.UnsubscribeAllMessages(all);
  dispatcher.Unregister(Category::ReferralCode, referral);
  dispatcher.Unregister(Category::ReferralCode, "InputReferralCodeReward", reward);
  dispatcher.Unregister(Category::AttachableMessage, "RedeemMail", mail);
  Publish("SyncPlayerMessage", list);
  EXPECT_TRUE(journal.lines.empty());
}

TEST(PlayerMessageHandlerTest, AMessageOfUnknownCategoryDoesNotHoldBackTheOthers) {
  SdkTest::ScopedLogCapture log;
  PlayerMessageHandler& dispatcher = PlayerMessageHandler::Instance();
  Journal journal;
  auto mail = journal.Handler("mail");
  dispatcher.Register(Category::AttachableMessage, "RedeemMail", mail);
  // The type of x1 matches the mail handler, so its category alone keeps it out. The null entry is
  // skipped, and m1 behind both still arrives.
  Publish("SyncPlayerMessage", PlayerMessageList{Message("x1", "Lottery", "RedeemMail"), nullptr,
                                                 Message("m1", "AttachableMessage", "RedeemMail")});
  EXPECT_EQ(journal.lines, std::vector<std::string>{"mail:m1"});
  EXPECT_TRUE(log.log->Has("E PlayerMessage x1 has an unknown category: Lottery"));
  dispatcher.Unregister(Category::AttachableMessage, "RedeemMail", mail);
}
