// The automatic claims: which synced messages are claimed, and which the
// claim's own checks leave pending instead of stopping the session.
#include <gtest/gtest.h>

#include "FacadeTestSupport.h"
#include "clientsdk/clients/PlayerMessageActionClientExtension.h"
#include "engine/tests/TestSupport.h"
#include "game/message/CommonMessageHandler.h"
#include "game/replayactionhandlers/ItemIdConst.h"

namespace facade_test {
namespace {

using Kestrix::BaseGame::PlayerMessage;
using Kestrix::BaseGame::PlayerMessageItemDTO;
using Kestrix::ClientSDK::PlayerMessageList;
using LnF::ReplayActionHandlers::ItemIdConst;

// Builds a message as a sync would deliver it, with the category and the type as plain strings, so
// that unknown ones can be written too.
std::shared_ptr<PlayerMessage> Message(const std::string& id, const std::string& category, const std::string& type,
                                       std::vector<std::pair<int32_t, int32_t>> items = {}) {
  auto m = std::make_shared<PlayerMessage>();
  m->msgId = id;
  m->msgCategory = category;
  m->msgType = type;
  // The list is present even when no items are given, so "no items" below means an empty list and
  // not a missing one.
  m->attachedItems.emplace();
  for (auto [itemId, amount] : items) {
    auto item = std::make_shared<PlayerMessageItemDTO>();
    item->ItemId = itemId;
    item->Amount = amount;
    m->attachedItems->push_back(item);
  }
  return m;
}

// ClaimRefusal returns a value when the message must not be claimed and nothing when it may be.
// The check is made on the message alone, with no harness or session set up.
TEST(CommonMessageHandlerTest, TheClaimsOwnChecksDecide) {
  struct Case {
    const char* name;
    std::shared_ptr<PlayerMessage> message;
    bool refused;
  };
  // Built apart, since the helper takes pairs and cannot express a null entry. The valid energy
  // item beside it shows that one missing entry is enough to refuse the whole message.
  auto withMissingItem = Message("m7", "AttachableMessage", "RedeemMail", {{ItemIdConst::EnergyFree, 1}});
  withMissingItem->attachedItems->push_back(nullptr);
  // In the accepted cases a category may be a number in text form, such as "3". In m4 the 5 energy
  // would be fine by itself, but the second item has no handler, so the message is refused as a
  // whole.
  const std::vector<Case> cases = {
      {"a known item", Message("m1", "AttachableMessage", "RedeemMail", {{ItemIdConst::EnergyFree, 5}}), false},
      {"no items", Message("m2", "ReferralCode", "ReferralCodeCounting"), false},
      {"a decimal category", Message("m3", "3", "InputReferralCodeReward", {{ItemIdConst::Gacha, 1}}), false},
      {"an item no handler knows",
       Message("m4", "AttachableMessage", "RedeemMail", {{ItemIdConst::EnergyFree, 5}, {ItemIdConst::ReferGacha, 1}}),
       true},
      {"a type without a message handler", Message("m5", "AttachableMessage", "Gift"), true},
      {"an unknown category", Message("m6", "Lottery", "RedeemMail"), true},
      {"a missing item", withMissingItem, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lanternfall::CommonMessageHandler::ClaimRefusal(*c.message).has_value(), c.refused);
  }
}

// Delivers six messages in one sync: three to be claimed, one that the claim's checks refuse, and
// two of categories left to others. The refused one must neither hold up the rest nor stop the
// session.
TEST(CommonMessageHandlerTest, SyncedMailAndReferralMessagesAreClaimedThePoisonedOnesLeftPending) {
  engine::test::LogCapture log;
  FacadeHarness h;
  Lanternfall::CommonMessageHandler::Start();
  Lanternfall::CommonMessageHandler::Start();  // once only
  auto client = Kestrix::ClientSDK::PlayerMessageActionClientExtension::GetPlayerMessageClient(*h.remote->RemoteService());
  ASSERT_NE(client, nullptr);
  // The claims are measured as a gain over this, whatever energy the harness starts with.
  const int64_t energy = h.Save().currentEnergy;
  PlayerMessageList synced = {
      Message("mail", "AttachableMessage", "RedeemMail", {{ItemIdConst::EnergyFree, 5}}),
      Message("counting", "ReferralCode", "ReferralCodeCounting", {{ItemIdConst::InviteCode, 1}}),
      Message("reward", "ReferralCode", "InputReferralCodeReward", {{ItemIdConst::EnergyFree, 2}}),
      Message("poisoned", "AttachableMessage", "RedeemMail", {{ItemIdConst::ReferGacha, 1}}),
      Message("purchase", "IapRedeemMessage", "IapRedeem", {{ItemIdConst::EnergyIAP, 40}}),
      Message("notice", "NotificationMessage", "News"),
  };
  // The messages have to be pending before the command goes out, since a claim takes its message
  // from the pending list.
  for (const auto& m : synced) ASSERT_TRUE(client->AddNewPendingPlayerMessage(m));
  RemoteManager::SendMessageCommand("SyncPlayerMessage", synced);

  // Checked before Flush: the claims take effect on the client at once, without waiting for the
  // server.
  for (const char* id : {"mail", "counting", "reward"}) EXPECT_TRUE(client->IsProcessed(id)) << id;
  for (const char* id : {"poisoned", "purchase", "notice"}) EXPECT_TRUE(client->IsPending(id)) << id;
  // 5 from the mail and 2 from the referral reward; the purchase's 40 stay out because that
  // message is not claimed here.
  EXPECT_EQ(h.Save().currentEnergy, energy + 7) << "both energy grants, at once";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "PlayerMessage poisoned left unclaimed"));
  h.Flush();
  // Exactly three, although Start was called twice: a handler registered twice would try to claim
  // the same messages again.
  EXPECT_EQ(h.Sent(), (std::vector<std::string>{"ProcessMessageAction", "ProcessMessageAction", "ProcessMessageAction"}));
  EXPECT_EQ(h.remote->ActionWorker()->Mode(), Kestrix::ClientSDK::RemoteServiceActionWorker::WorkMode::Running);
  EXPECT_EQ(std::count(h.messages.begin(), h.messages.end(), "PreHandleError"), 0);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "not in PendingList")) << "each message claimed once";
}

}  // namespace
}  // namespace facade_test
