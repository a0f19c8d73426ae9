// Claiming player messages: the two handler registries, what each message and
// item grants and reports, and refusals that leave the player data as it was.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "RefusalCheck.h"
#include "ShippedConfig.h"
#include "StoryWorld.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/base/IShareLogDelegate.h"
#include "foundation/messages/PlayerMessageCategory.h"
#include "foundation/messages/ProcessMessageAction.h"
#include "foundation/base/ShareLog.h"
#include "game/replayactionhandlers/CompensationMessageHandler.h"
#include "game/replayactionhandlers/EnergyFreeHandler.h"
#include "game/replayactionhandlers/EnergyIAPHandler.h"
#include "game/replayactionhandlers/GachaHandler.h"
#include "game/replayactionhandlers/IAPMessageHandler.h"
#include "game/replayactionhandlers/InviteCodeHandler.h"
#include "game/replayactionhandlers/ProcessMessageActionHandler.h"
#include "game/replayactionhandlers/RefferalCodeMessageHandler.h"
#include "game/replayactionhandlers/RefferalCodeRewardMessageHandler.h"
#include "game/replayactionhandlers/SecretSceneCommonKeyHandler.h"

using namespace story_test;
using namespace LnF::ReplayActionHandlers;
using Kestrix::BaseGame::BaseActionException;
using Kestrix::BaseGame::Nullable;
using Kestrix::BaseGame::OrderedMap;
using Kestrix::BaseGame::PlayerMessageCategory;
using Kestrix::BaseGame::PlayerMessageItemDTO;
using Kestrix::BaseGame::ProcessMessageAction;
using Strings = std::vector<std::string>;
using Properties = OrderedMap<std::string, Nullable<std::string>>;

namespace {

// Messages are built in memory and run through a StoryWorld, after which the tests compare the
// player's balances, the number of saves and the waves that were reported. A handler is looked up
// by category and type for the message, and by id for each item in it; the registry tests ask for
// these directly. The fixture gives each test a fresh world with known energy, so the expected
// totals can be worked out by hand. Refused messages must leave the serialized player data
// unchanged, which is why the checks have to come before the first grant.
constexpr int64_t kNow = 1709600000;

// Items keep the order of the pairs, and the tests rely on it when they compare reports. The list
// is created even when no pairs are given, so such a message has an empty list and not an absent
// one; a test that wants it absent resets it afterwards.
std::shared_ptr<ProcessMessageAction> Message(const std::string& category, const std::string& type,
                                              std::vector<std::pair<int32_t, int32_t>> items,
                                              Nullable<Properties> properties = std::nullopt) {
  auto action = std::make_shared<ProcessMessageAction>();
  action->messageCategory = category;
  action->messageType = type;
  action->messageId = std::string("m-1");
  action->messageItems.emplace();
  for (auto [id, amount] : items) {
    auto item = std::make_shared<PlayerMessageItemDTO>();
    item->ItemId = id;
    item->Amount = amount;
    action->messageItems->push_back(item);
  }
  action->properties = std::move(properties);
  return action;
}

TEST(MessageRegistryTest, TheGamesHandlers) {
  const struct {
    PlayerMessageCategory category;
    const char* type;
    const std::type_info* handler;  // null: none
  } messages[] = {
      {PlayerMessageCategory::AttachableMessage, "RedeemMail", &typeid(CompensationMessageHandler)},
      {PlayerMessageCategory::IapRedeemMessage, "IapRedeem", &typeid(IAPMessageHandler)},
      {PlayerMessageCategory::ReferralCode, "ReferralCodeCounting", &typeid(RefferalCodeMessageHandler)},
      {PlayerMessageCategory::ReferralCode, "InputReferralCodeReward", &typeid(RefferalCodeRewardMessageHandler)},
      {PlayerMessageCategory::AttachableMessage, "IapRedeem", nullptr},
      {PlayerMessageCategory::TournamentReward, "TournamentReward", nullptr},
      {PlayerMessageCategory::NotificationMessage, "RedeemMail", nullptr},
  };
  // Both halves of the key have to match. RedeemMail and IapRedeem are known types, yet under
  // another category they find nothing, and the lookup answers null instead of throwing.
  for (const auto& m : messages) {
    auto handler = ProcessMessageActionHandler::GetMessageHandler(m.category, m.type);
    if (!m.handler) {
      EXPECT_EQ(handler, nullptr) << m.type;
      continue;
    }
    ASSERT_NE(handler, nullptr) << m.type;
    // typeid has to be given the object, not the pointer, to name the class it really has. The
    // assertion above leaves the test on null, so the dereference is not reached without a
    // handler.
    const MessageHandler& found = *handler;
    EXPECT_EQ(typeid(found), *m.handler) << m.type;
  }

  const struct {
    int32_t id;
    const std::type_info* handler;
  } items[] = {
      {0, &typeid(EnergyIAPHandler)},
      {1, &typeid(SecretSceneCommonKeyHandler)},
      {2, &typeid(EnergyFreeHandler)},
      {3, &typeid(GachaHandler)},
      {4, nullptr},
      {100, &typeid(InviteCodeHandler)},
      {5, nullptr},
      {-1, nullptr},
  };
  // Ids 4, 5 and -1 have no handler and give null here. The error for an unknown id comes up only
  // when a message holding it is run, as the refusal cases further down show.
  for (const auto& i : items) {
    auto handler = ProcessMessageActionHandler::GetItemHandler(i.id);
    if (!i.handler) {
      EXPECT_EQ(handler, nullptr) << i.id;
      continue;
    }
    ASSERT_NE(handler, nullptr) << i.id;
    const ItemHandler& found = *handler;
    EXPECT_EQ(typeid(found), *i.handler) << i.id;
  }
  // One instance per class, however often it is asked for.
  EXPECT_EQ(ProcessMessageActionHandler::GetItemHandler(2), ProcessMessageActionHandler::GetItemHandler(2));
}

// Hand-made declarations go straight to BuildRegistries, so that clashes can be tried which the
// game's own declarations must not contain.
TEST(MessageRegistryTest, DuplicateKeysFailTheBuild) {
  auto mail = [] { return std::make_shared<CompensationMessageHandler>(); };
  auto energy = [] { return std::make_shared<EnergyFreeHandler>(); };
  const MessageHandlerDeclaration redeem{
      "Mail", MessageHandlerClassAttribute(PlayerMessageCategory::AttachableMessage, "RedeemMail"), mail};
  const MessageHandlerDeclaration redeemAgain{
      "OtherMail", MessageHandlerClassAttribute(PlayerMessageCategory::AttachableMessage, "RedeemMail"), mail};
  const MessageHandlerDeclaration otherCategory{
      "Iap", MessageHandlerClassAttribute(PlayerMessageCategory::IapRedeemMessage, "RedeemMail"), mail};

  try {
    // The declaration with the other category sits between the two that clash. The build must
    // therefore find a clash between entries that are not neighbours, and it names the earlier one
    // first.
    ProcessMessageActionHandler::BuildRegistries({redeem, otherCategory, redeemAgain}, {});
    ADD_FAILURE() << "two message handlers under one key";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "The message handlers Mail and OtherMail share the key (AttachableMessage, RedeemMail)");
  }

  // Id 2 is listed twice within one declaration, which the last build in this test accepts: it
  // ends with two keys, 2 and 7. An id repeated across two declarations is an error even if both
  // carry the same name.
  const ItemHandlerDeclaration twoIds{"Energy", ItemHandlerClassAttribute(2, 7, 2), energy};
  const ItemHandlerDeclaration sameClassAgain{"Energy", ItemHandlerClassAttribute(7), energy};
  try {
    ProcessMessageActionHandler::BuildRegistries({}, {twoIds, sameClassAgain});
    ADD_FAILURE() << "one item id in two registrations";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "The item id 7 is served by Energy and Energy");
  }

  // The ids of one class share its one instance; a category tells keys apart.
  auto built = ProcessMessageActionHandler::BuildRegistries({redeem, otherCategory}, {twoIds});
  EXPECT_EQ(built.messageHandlers.size(), 2u);
  ASSERT_EQ(built.itemHandlers.size(), 2u);
  EXPECT_EQ(built.itemHandlers.at(2), built.itemHandlers.at(7));
}

// Keeps debug lines in the order they arrive and drops warnings and errors.
struct DebugLines : Kestrix::BaseGame::IShareLogDelegate {
  void Debug(const std::string& content) override { lines.push_back(content); }
  void Warn(const std::string&) override {}
  void Error(const std::string&) override {}
  std::vector<std::string> lines;
};

// The expected totals in the tests below count from the 100 basic and 10 bonus energy set here.
class PlayerMessageTest : public ::testing::Test {
 protected:
  PlayerMessageTest() : w(shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json")) {
    w.Save().currentEnergy = 100;
    w.Save().currentBonusEnergy = 10;
    // Waves left over from the setup are taken now, so that the first comparison in a test sees
    // just its own.
    w.TakeWaves();
  }

  StoryWorld w;
};

TEST_F(PlayerMessageTest, CompensationMailGrantsEachItemAndReportsIt) {
  auto log = std::make_shared<DebugLines>();
  // The log is one instance for the whole process, so the delegate goes in right before the run
  // and comes out right after it. Left in place, it would also collect the lines of later tests.
  Kestrix::BaseGame::ShareLog::Instance().Init(log);
  auto mail = Message("AttachableMessage", "RedeemMail", {{2, 50}, {0, 20}});
  w.Run(*mail, kNow);
  Kestrix::BaseGame::ShareLog::Instance().Init(nullptr);
  EXPECT_EQ(log->lines, (Strings{"ProcessMessageAction:2 +50", "ProcessMessageAction:0 +20"}));
  // Item 2 adds to the basic energy, 100 + 50 = 150, and item 0 to the bonus energy, 10 + 20 = 30.
  // Two items in one message still make a single save.
  EXPECT_EQ(w.Save().currentEnergy, 150);
  EXPECT_EQ(w.Save().currentBonusEnergy, 30);
  EXPECT_EQ(w.Saves(), 1);
  // item_current is the balance after the grant, not before it.
  EXPECT_EQ(w.TakeWaves(), (Strings{R"(compensation_received {"item_id":"2","item_amount":50,"item_current":150})",
                                    R"(compensation_received {"item_id":"0","item_amount":20,"item_current":30})"}));
}

// Id 1 appears twice in one message, so the reports have to be made item by item: the first shows
// 3 keys and the second 4. Reports written after all grants would show 4 both times.
TEST_F(PlayerMessageTest, EveryItemKind) {
  // Basic energy above the daily ceiling, keys of key id 1, draws, invited friends.
  auto mail = Message("AttachableMessage", "RedeemMail", {{2, 500}, {1, 3}, {3, 2}, {100, 4}, {1, 1}});
  w.Run(*mail, kNow);
  // The whole 500 is added to the starting 100; a grant by message is not cut at the ceiling.
  EXPECT_EQ(w.Save().currentEnergy, 600);
  EXPECT_EQ(w.SaveProxy().GetSecretSceneKeyCount(1), 4);
  EXPECT_EQ(w.ItemProxy().gachaTimes(), 2);
  EXPECT_EQ(w.Album().inviteFriendsCount, 4);
  EXPECT_EQ(w.TakeWaves(), (Strings{R"(compensation_received {"item_id":"2","item_amount":500,"item_current":600})",
                                    R"(compensation_received {"item_id":"1","item_amount":3,"item_current":3})",
                                    R"(compensation_received {"item_id":"3","item_amount":2,"item_current":2})",
                                    R"(compensation_received {"item_id":"100","item_amount":4,"item_current":4})",
                                    R"(compensation_received {"item_id":"1","item_amount":1,"item_current":4})"}));
}

TEST_F(PlayerMessageTest, PurchasesMarkAPayer) {
  // Without items the mark is still made, and saved.
  auto empty = Message("IapRedeemMessage", "IapRedeem", {});
  w.Run(*empty, kNow);
  EXPECT_TRUE(w.SaveProxy().GetPayer());
  // An empty mail saves nothing, but here the payer mark is a change of its own and has to be
  // stored.
  EXPECT_EQ(w.Saves(), 1);

  // The client's actions carry no properties, so no purchase wave.
  auto plain = Message("IapRedeemMessage", "IapRedeem", {{0, 500}});
  w.Run(*plain, kNow);
  EXPECT_EQ(w.Save().currentBonusEnergy, 510);
  // Saves() counts from the start of the test, so 2 means one more save for the second run.
  EXPECT_EQ(w.Saves(), 2);
  EXPECT_TRUE(w.TakeWaves().empty());

  // The server's carry them; an absent key leaves its value out.
  auto replayed = Message("IapRedeemMessage", "IapRedeem", {{0, 5}, {2, 1}},
                          Properties{{"transaction_id", std::string("GPA.1")}, {"bundle_id", std::nullopt}});
  w.Run(*replayed, kNow);
  // bundle_id is present with a null value and stays out of the report just as an absent key
  // would. The balances carry on from the earlier run: 510 + 5 = 515 bonus energy and 100 + 1 =
  // 101 basic energy.
  EXPECT_EQ(w.TakeWaves(),
            (Strings{R"(iap_redeem {"transaction_id":"GPA.1","item_id":"0","item_amount":5,"item_current":515})",
                     R"(iap_redeem {"transaction_id":"GPA.1","item_id":"2","item_amount":1,"item_current":101})"}));
}

TEST_F(PlayerMessageTest, ReferralMessages) {
  auto counting = Message("ReferralCode", "ReferralCodeCounting", {{100, 2}});
  w.Run(*counting, kNow);
  EXPECT_EQ(w.Album().inviteFriendsCount, 2);
  EXPECT_TRUE(w.TakeWaves().empty());

  // The same reward is sent twice, first without properties and then with inputCode. The first run
  // still grants, 10 + 50 = 60, but only the second makes a wave, which carries the code.
  auto local = Message("ReferralCode", "InputReferralCodeReward", {{0, 50}});
  w.Run(*local, kNow);
  EXPECT_EQ(w.Save().currentBonusEnergy, 60);
  EXPECT_TRUE(w.TakeWaves().empty());

  auto replayed =
      Message("ReferralCode", "InputReferralCodeReward", {{0, 50}}, Properties{{"inputCode", std::string("K7Q2")}});
  w.Run(*replayed, kNow);
  EXPECT_EQ(w.TakeWaves(), Strings{R"(enter_refer_code {"code_enter":"K7Q2","item_id":"0","item_amount":50})"});
  // One save for each of the three runs, whether or not it made a wave.
  EXPECT_EQ(w.Saves(), 3);
}

TEST_F(PlayerMessageTest, RefusalsLeaveThePlayerDataAsItWas) {
  struct Case {
    const char* name;
    std::shared_ptr<ProcessMessageAction> action;
    int32_t code;
    std::string message;
  };
  // The null element follows a good item, so granting item 2 before looking at the rest of the
  // list would change the data.
  auto missingItem = Message("AttachableMessage", "RedeemMail", {{2, 5}});
  missingItem->messageItems->push_back(nullptr);
  auto noCategory = Message("AttachableMessage", "RedeemMail", {{2, 5}});
  noCategory->messageCategory.reset();
  auto noType = Message("AttachableMessage", "RedeemMail", {{2, 5}});
  noType->messageType.reset();
  // The codes tell the stages apart: 0x10011 when the category cannot be read, 0x150002 when no
  // handler fits the message, 0x150003 when an item has none. A missing type counts as an empty
  // one and fails at the handler lookup, while a missing category fails before that.
  const Case cases[] = {
      {"refer gacha item", Message("AttachableMessage", "RedeemMail", {{4, 1}}), 0x150003, "Can't recognize item id 4"},
      // Earlier items are checked with the rest, so none of them is granted.
      {"unknown item after known ones", Message("AttachableMessage", "RedeemMail", {{2, 50}, {0, 20}, {77, 1}}),
       0x150003, "Can't recognize item id 77"},
      {"purchase with an unknown item", Message("IapRedeemMessage", "IapRedeem", {{0, 500}, {4, 1}}), 0x150003,
       "Can't recognize item id 4"},
      {"tournament reward", Message("TournamentReward", "TournamentReward", {{2, 5}}), 0x150002,
       "No message handler for category:TournamentReward type:TournamentReward"},
      {"known category, other type", Message("ReferralCode", "RedeemMail", {{2, 5}}), 0x150002,
       "No message handler for category:ReferralCode type:RedeemMail"},
      {"no type", noType, 0x150002, "No message handler for category:AttachableMessage type:"},
      {"category named by no member", Message("Mail", "RedeemMail", {{2, 5}}), 0x10011,
       "Unknown message category: Mail"},
      {"no category", noCategory, 0x10011, "Unknown message category: (none)"},
      {"an item that is missing", missingItem, 0x1000B, "A message item is missing"},
  };
  // The cases share one world, which works only because each refusal leaves it unchanged.
  for (const Case& c : cases) ExpectRefusedUnchanged(w, *c.action, kNow, c.code, c.message, c.name);
  // One case is a purchase with a known first item and an unknown second. The payer mark must wait
  // for the item check too, so it is still unset here.
  EXPECT_FALSE(w.SaveProxy().GetPayer());
}

TEST_F(PlayerMessageTest, AMessageWithoutItemsSavesNothing) {
  auto empty = Message("AttachableMessage", "RedeemMail", {});
  // Comparing the serialized text covers every field that is written out, not just the balances.
  const std::string before = w.Serialized();
  w.Run(*empty, kNow);
  // The second run has no list at all, and that must count as nothing to grant, not as an error.
  empty->messageItems.reset();
  w.Run(*empty, kNow);
  EXPECT_EQ(w.Serialized(), before);
  EXPECT_EQ(w.Saves(), 0);
}

}  // namespace
