// Wire forms and descriptors of the energy, gacha, collection, referral and
// album actions and replies, and which of them have a registered pre-handler.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>

#include "StoryWorld.h"
#include "foundation/actions/ActionLibrary.h"
#include "foundation/shop/KestrixShopRedeemAction.h"
#include "foundation/messages/ProcessMessageAction.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "game/actions/AlbumInvitedData.h"
#include "game/actions/GetAlbumInvitedData.h"
#include "game/actions/InputReferralCodeAction.h"
#include "game/actions/InputReferralCodeResult.h"
#include "game/actions/OpenGacha.h"
#include "game/replayactions/items/BuyGacha.h"
#include "game/replayactions/energy/ClaimAdEnergy.h"
#include "game/replayactions/items/ClaimCollectionRewardByAmount.h"
#include "game/replayactions/items/ClaimCollectionRewardByItem.h"
#include "game/replayactions/items/ClaimDailyShareGacha.h"
#include "game/replayactions/energy/ClaimMinigameEnergy.h"
#include "game/replayactions/energy/ClaimOneTimeFreeEnergy.h"
#include "game/replayactions/energy/ClaimShareEnergy.h"
#include "game/replayactions/items/EnsureCollection.h"
#include "game/replayactions/story/OpenEarlybird.h"
#include "game/replayactions/energy/RefillDailyEnergy.h"
#include "game/replayactions/story/SetPetName.h"
#include "game/responsedtos/OpenGachaDTO.h"

using namespace Kestrix::BaseGame;
using namespace LnF::ReplayActions;

namespace {

// Writes a record the way it goes over the wire, with its type name under "s_t". A failed write is
// reported but does not end the test: the text comes back empty and the remaining cases are still
// compared.
std::string AutoText(const std::shared_ptr<SerializableDataBase>& record) {
  Nullable<std::string> text;
  EXPECT_TRUE(SerializableDataLibrary::Instance()->SerializeToJsonStringAuto(record, text));
  return text.value_or("");
}

// Compares whole JSON texts, so the type name, the field names and their order are all fixed.
// Renaming a member in C++ is harmless only as long as these texts stay the same.
TEST(RewardActionRecordsTest, WrittenForms) {
  // Called only for what it sets up, before the library is asked to handle these types; the
  // returned registry is not needed here.
  story_test::PreHandlers();
  // The two arguments are written as "Cards" and "AdsWatched", in that order.
  auto cards = std::make_shared<ClaimMinigameEnergy>(
      Nullable<std::vector<Nullable<std::string>>>{{std::string("card_gull"), std::string("card_eel")}}, true);
  auto ensure = std::make_shared<EnsureCollection>();
  ensure->itemIds = std::vector<int32_t>{1001, 1002};
  auto byItem = std::make_shared<ClaimCollectionRewardByItem>();
  byItem->itemId = 1001;
  auto byAmount = std::make_shared<ClaimCollectionRewardByAmount>();
  byAmount->achievementID = 3;
  auto gacha = std::make_shared<LnF::Actions::OpenGacha>();
  // The enum goes out by name, as "UseItem", so renaming the enumerator would change the wire form
  // while reordering the enum would not.
  gacha->type = LnF::Actions::OpenGacha::GachaType::UseItem;
  auto code = std::make_shared<LnF::Actions::InputReferralCodeAction>();
  // The member is spelled with a capital, but the field on the wire is "code".
  code->Code = std::string("K7Q2");
  // The reply's wire name differs from its class: it is written as GachaItemDTO, and ItemId
  // becomes "id".
  auto won = std::make_shared<LnF::ResponseDTOs::OpenGachaDTO>();
  won->ItemId = 2;
  won->Amount = 30;
  // Members left null are still written, as "behaviour":null in the advert row shows. The actions
  // end with protocol_version; the reply in the last row has none.
  struct Case {
    const char* name;
    std::shared_ptr<SerializableDataBase> record;
    const char* text;
  } cases[] = {
      {"refill", std::make_shared<RefillDailyEnergy>(), R"({"s_t":"RefillDailyEnergy","protocol_version":"default"})"},
      {"advert", std::make_shared<ClaimAdEnergy>(),
       R"({"s_t":"ClaimAdEnergy","behaviour":null,"protocol_version":"default"})"},
      {"share", std::make_shared<ClaimShareEnergy>(), R"({"s_t":"ClaimShareEnergy","protocol_version":"default"})"},
      {"share draws", std::make_shared<ClaimDailyShareGacha>(),
       R"({"s_t":"ClaimDailyShareGacha","protocol_version":"default"})"},
      // The sku stays on the client.
      {"free energy", std::make_shared<ClaimOneTimeFreeEnergy>(std::string("sku.free")),
       R"({"s_t":"ClaimOneTimeFreeEnergy","protocol_version":"default"})"},
      {"mini game", cards,
       R"({"s_t":"ClaimMinigameEnergy","Cards":["card_gull","card_eel"],"AdsWatched":true,"protocol_version":"default"})"},
      {"early bird", std::make_shared<OpenEarlybird>(std::string("EB")),
       R"({"s_t":"OpenEarlybird","EarlybirdId":"EB","protocol_version":"default"})"},
      {"pet name", std::make_shared<SetPetName>(std::string("Biscuit")),
       R"({"s_t":"SetPetName","petName":"Biscuit","protocol_version":"default"})"},
      {"buy gacha", std::make_shared<BuyGacha>(), R"({"s_t":"BuyGacha","protocol_version":"default"})"},
      {"reward by item", byItem, R"({"s_t":"ClaimCollectionRewardByItem","itemId":1001,"protocol_version":"default"})"},
      {"reward by amount", byAmount,
       R"({"s_t":"ClaimCollectionRewardByAmount","achievementID":3,"protocol_version":"default"})"},
      {"ensure", ensure, R"({"s_t":"EnsureCollection","itemIds":[1001,1002],"protocol_version":"default"})"},
      {"open gacha", gacha, R"({"s_t":"OpenGacha","type":"UseItem","protocol_version":"default"})"},
      {"referral code", code, R"({"s_t":"InputReferralCodeAction","code":"K7Q2","protocol_version":"default"})"},
      {"album invited", std::make_shared<LnF::Actions::GetAlbumInvitedData>(),
       R"({"s_t":"GetAlbumInvitedData","protocol_version":"default"})"},
      {"gacha reply", won, R"({"s_t":"GachaItemDTO","id":2,"amount":30})"},
  };
  // The case name is added to the message because all rows share this one line.
  for (const auto& c : cases) EXPECT_EQ(AutoText(c.record), c.text) << c.name;
}

// None of these texts names its type, so the template argument alone decides which record is
// built.
TEST(RewardActionRecordsTest, RepliesRead) {
  story_test::PreHandlers();
  auto library = SerializableDataLibrary::Instance();
  // The adjacent literals are joined into one JSON text. The nested reward_message becomes a
  // message record of its own, with the attached items inside it.
  auto accepted = library->SerializeFromJsonString<LnF::Actions::InputReferralCodeResult>(
      R"({"result":true,"reward_message":{"msg_id":"m-9","msg_category":"ReferralCode",)"
      R"("msg_type":"InputReferralCodeReward","attached_items":[{"id":0,"amount":50}]}})");
  ASSERT_NE(accepted, nullptr);
  EXPECT_TRUE(accepted->Result);
  // Fatal checks guard each step down the nesting, because the lines after them dereference the
  // pointer, the optional list and its first item.
  ASSERT_NE(accepted->RewardMessage, nullptr);
  EXPECT_EQ(accepted->RewardMessage->msgType, std::string("InputReferralCodeReward"));
  ASSERT_TRUE(accepted->RewardMessage->attachedItems.has_value());
  ASSERT_EQ(accepted->RewardMessage->attachedItems->size(), 1u);
  // The item with id 0 is kept like any other, with its amount of 50.
  EXPECT_EQ((*accepted->RewardMessage->attachedItems)[0]->Amount, 50);

  // A refusal carries no reward_message. The missing field is no error but leaves the pointer
  // null, so code that reads the reward has to check it first.
  auto refused = library->SerializeFromJsonString<LnF::Actions::InputReferralCodeResult>(R"({"result":false})");
  ASSERT_NE(refused, nullptr);
  EXPECT_FALSE(refused->Result);
  EXPECT_EQ(refused->RewardMessage, nullptr);

  auto invited = library->SerializeFromJsonString<LnF::Actions::AlbumInvitedData>(R"({"invited":true})");
  ASSERT_NE(invited, nullptr);
  EXPECT_TRUE(invited->Invited);

  // Read under the short field names "id" and "amount", the same ones the written form uses.
  auto won = library->SerializeFromJsonString<LnF::ResponseDTOs::OpenGachaDTO>(R"({"id":1001,"amount":1})");
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(won->ItemId, 1001);
  EXPECT_EQ(won->Amount, 1);
}

// Fixes three facts for each action: the channel it is sent on, the flag in its descriptor and
// whether a handler is really registered. A new action of these groups needs a row here.
TEST(RewardActionRecordsTest, Descriptors) {
  story_test::PreHandlers();
  ActionLibrary library(std::nullopt, {});
  struct Case {
    const char* name;
    // A type_index can be copied and used as a look-up key, which the type_info that typeid
    // returns cannot.
    std::type_index type;
    ActionChannel channel;
    // Not implied by the channel: OpenGacha goes out on PlayerAsyncReplay like the replay actions
    // but has no pre-handler, and the two actions on the Player channel have none either.
    bool preHandler;
  } cases[] = {
      {"RefillDailyEnergy", typeid(RefillDailyEnergy), ActionChannel::PlayerAsyncReplay, true},
      {"ClaimAdEnergy", typeid(ClaimAdEnergy), ActionChannel::PlayerAsyncReplay, true},
      {"ClaimShareEnergy", typeid(ClaimShareEnergy), ActionChannel::PlayerAsyncReplay, true},
      {"ClaimDailyShareGacha", typeid(ClaimDailyShareGacha), ActionChannel::PlayerAsyncReplay, true},
      {"ClaimOneTimeFreeEnergy", typeid(ClaimOneTimeFreeEnergy), ActionChannel::PlayerAsyncReplay, true},
      {"ClaimMinigameEnergy", typeid(ClaimMinigameEnergy), ActionChannel::PlayerAsyncReplay, true},
      {"OpenEarlybird", typeid(OpenEarlybird), ActionChannel::PlayerAsyncReplay, true},
      {"SetPetName", typeid(SetPetName), ActionChannel::PlayerAsyncReplay, true},
      {"BuyGacha", typeid(BuyGacha), ActionChannel::PlayerAsyncReplay, true},
      {"ClaimCollectionRewardByItem", typeid(ClaimCollectionRewardByItem), ActionChannel::PlayerAsyncReplay, true},
      {"ClaimCollectionRewardByAmount", typeid(ClaimCollectionRewardByAmount), ActionChannel::PlayerAsyncReplay, true},
      {"EnsureCollection", typeid(EnsureCollection), ActionChannel::PlayerAsyncReplay, true},
      {"ProcessMessageAction", typeid(ProcessMessageAction), ActionChannel::PlayerAsyncReplay, true},
      {"KestrixShopRedeemAction", typeid(KestrixShopRedeemAction), ActionChannel::PlayerAsyncReplay, true},
      {"OpenGacha", typeid(LnF::Actions::OpenGacha), ActionChannel::PlayerAsyncReplay, false},
      {"InputReferralCodeAction", typeid(LnF::Actions::InputReferralCodeAction), ActionChannel::Player, false},
      {"GetAlbumInvitedData", typeid(LnF::Actions::GetAlbumInvitedData), ActionChannel::Player, false},
  };
  for (const auto& c : cases) {
    auto attribute = library.GetActionAttributeByType(c.type);
    // Fatal, because the next lines read through the pointer. An action without a descriptor
    // therefore ends the loop, and the rows after it go unchecked.
    ASSERT_NE(attribute, nullptr) << c.name;
    EXPECT_EQ(attribute->Channel, c.channel) << c.name;
    EXPECT_EQ(attribute->HasPreHandler, c.preHandler) << c.name;
    // The flag comes from the descriptor and the delegate from the registry, so the two could
    // drift apart; both are held against the same column. "default" is the protocol version that
    // the written forms carry.
    EXPECT_EQ(story_test::PreHandlers().GetDelegate(c.type, std::string("default")) != nullptr, c.preHandler) << c.name;
  }
}

}  // namespace
