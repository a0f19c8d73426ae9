/*
 * Pins down the JSON text of the shop records and what reading that text gives back. Small
 * builders make filled-in records, and a table pairs each record type with a factory and its
 * expected text. The other tests look at the edges: defaults of fresh records, the offer type as a
 * number, rejected or leniently read values, and members missing from the input. Expected texts
 * are compared as whole strings in the defaults test, so member order and the treatment of null
 * count as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/shop/BasePackSelection.h"
#include "foundation/shop/KestrixShopData.h"
#include "foundation/shop/KestrixShopPromotionPacks.h"
#include "foundation/shop/KestrixShopRefreshPromotionPacksResponse2.h"
#include "foundation/records/SerializableDataException.h"
#include "RecordJsonTestUtil.h"

using namespace Kestrix::BaseGame;
using protocol_test::Read;
using protocol_test::RoundTripCase;

namespace {

std::shared_ptr<KestrixShopSlot> Slot(const char* slotId, const char* offerId) {
  auto slot = std::make_shared<KestrixShopSlot>();
  slot->slotId = slotId;
  slot->offerId = offerId;
  return slot;
}

// Fills the offer except for its reward, which stays as constructed and so appears in the expected
// text as an object with an empty item list.
std::shared_ptr<KestrixShopOffer> FullOffer() {
  auto offer = std::make_shared<KestrixShopOffer>();
  offer->offerId = "o1";
  offer->offerType = KestrixShopOfferType::Subscription;
  // The second tag is a null entry inside the list, written as null; that differs from an unset
  // list, which is left out of the text.
  offer->tags = std::vector<Nullable<std::string>>{"hot", std::nullopt};
  offer->iapCost = std::make_shared<KestrixShopOfferIapCost>();
  offer->iapCost->bundleId = "com.example.gold";
  offer->inGameItemCost = std::make_shared<KestrixShopOfferInGameItemCost>();
  auto item = std::make_shared<KestrixShopOfferInGameItem>();
  item->itemId = "2";
  item->itemAmount = 5;
  // The list is pushed into without being created here, so the cost record's constructor has to
  // supply it.
  offer->inGameItemCost->items->push_back(item);
  offer->bonus = 3;
  return offer;
}

// Kept as a complete object with its opening brace. The round-trip table skips that brace with + 1
// and puts its own opening, which carries the s_t member, in front.
const char* kFullOffer =
    R"({"offer_id":"o1","offer_type":4,"tags":["hot",null],"iap_cost":{"bundle_id":"com.example.gold"},)"
    R"("in_game_item_cost":{"items":[{"item_id":"2","item_amount":5}]},"reward":{"items":[]},"bonus":3})";

}  // namespace

TEST(ShopRecordsJsonTest, RoundTrips) {
  // In these texts s_t stands on the outermost record alone; nested slots, costs and packs are
  // written without it. A change that tagged nested records too would break the category, offer
  // and promotion cases.
  protocol_test::RunRoundTrips({
      {"slot", typeid(KestrixShopSlot), [] { return Slot("s1", "o1"); },
       R"({"s_t":"KestrixShopSlot","slot_id":"s1","offer_id":"o1"})"},
      {"category", typeid(KestrixShopCategory),
       [] {
         auto category = std::make_shared<KestrixShopCategory>();
         category->categoryName = "energy";
         // s2 is added before s1 and the expected text keeps that order, so a container that sorts
         // its keys would fail here.
         category->slots->Add("s2", Slot("s2", "o2"));
         category->slots->Add("s1", Slot("s1", "o1"));
         return category;
       },
       R"({"s_t":"KestrixShopCategory","category_name":"energy","slots":{"s2":{"slot_id":"s2","offer_id":"o2"},)"
       R"("s1":{"slot_id":"s1","offer_id":"o1"}}})"},
      {"offer", typeid(KestrixShopOffer), [] { return FullOffer(); },
       std::string(R"({"s_t":"KestrixShopOffer",)") + (kFullOffer + 1)},
      {"iap cost", typeid(KestrixShopOfferIapCost), [] { return std::make_shared<KestrixShopOfferIapCost>(); },
       R"({"s_t":"KestrixShopOfferIapCost","bundle_id":null})"},
      {"reward", typeid(KestrixShopOfferReward), [] { return std::make_shared<KestrixShopOfferReward>(); },
       R"({"s_t":"KestrixShopOfferReward","items":[]})"},
      {"in-game cost", typeid(KestrixShopOfferInGameItemCost),
       [] { return std::make_shared<KestrixShopOfferInGameItemCost>(); },
       R"({"s_t":"KestrixShopOfferInGameItemCost","items":[]})"},
      {"in-game item", typeid(KestrixShopOfferInGameItem),
       [] {
         auto item = std::make_shared<KestrixShopOfferInGameItem>();
         item->itemId = "7";
         // A negative amount shows that the number is carried signed and is not clamped at zero.
         item->itemAmount = -1;
         return item;
       },
       R"({"s_t":"KestrixShopOfferInGameItem","item_id":"7","item_amount":-1})"},
      {"promotion packs response", typeid(KestrixShopRefreshPromotionPacksResponse2),
       [] {
         auto response = std::make_shared<KestrixShopRefreshPromotionPacksResponse2>();
         auto packs = std::make_shared<KestrixShopPromotionPacks>();
         packs->Type = "loser";
         auto pack = std::make_shared<BasePackSelection>();
         pack->interval = 60;
         pack->offerId = "o1";
         pack->promotionId = "p1";
         packs->Packs->push_back(pack);
         // The outer list is assigned as a whole, while the inner Packs list is already there to
         // be pushed into.
         response->PacksList = std::vector<std::shared_ptr<KestrixShopPromotionPacks>>{packs};
         return response;
       },
       R"({"s_t":"KestrixShopRefreshPromotionPacksResponse2","packs_list":[{"type":"loser","packs":)"
       R"([{"interval":60,"offer_id":"o1","promotion_id":"p1"}]}]})"},
  });
}

TEST(ShopRecordsJsonTest, FreshRecordsWriteTheirDefaults) {
  auto lib = SerializableDataLibrary::CreateInsance();
  // An unset string or record pointer is written as null, but the unset tags list is missing from
  // the text altogether. Reward is constructed with the offer, so it appears as an object and not
  // as null.
  EXPECT_EQ(protocol_test::WritePlain(*lib, std::make_shared<KestrixShopOffer>()),
            R"({"offer_id":null,"offer_type":0,"iap_cost":null,"in_game_item_cost":null,"reward":{"items":[]},)"
            R"("bonus":0})");
  EXPECT_EQ(protocol_test::WritePlain(*lib, std::make_shared<KestrixShopPromotionPacks>()),
            R"({"type":null,"packs":[]})");
  EXPECT_EQ(protocol_test::WritePlain(*lib, std::make_shared<KestrixShopCategory>()),
            R"({"category_name":null,"slots":{}})");
}

TEST(ShopRecordsJsonTest, OfferTypeTravelsAsItsNumber) {
  struct Case {
    const char* json;
    KestrixShopOfferType type;
    const char* written;
  };
  for (const auto& c : std::vector<Case>{
           {R"({"offer_type":4})", KestrixShopOfferType::Subscription, "4"},
           // InGameItem and SecondaryShopOffer share 1: it comes back as 1 whichever was meant.
           {R"({"offer_type":1})", KestrixShopOfferType::SecondaryShopOffer, "1"},
           {R"({"offer_type":0,"offer_id":"x"})", KestrixShopOfferType::IAP, "0"},
       }) {
    auto offer = Read<KestrixShopOffer>(c.json);
    ASSERT_NE(offer, nullptr) << c.json;
    EXPECT_EQ(offer->offerType, c.type) << c.json;
    auto text = protocol_test::WritePlain(*SerializableDataLibrary::Instance(), offer);
    // The other members are written too, so the number is looked for inside the whole text. The
    // type member is not the last one, and its position does not matter here.
    EXPECT_NE(text.find(std::string("\"offer_type\":") + c.written), std::string::npos) << text;
  }
  // Two enumerators share the value 1, so the name lookup can return just one of them, and
  // InGameItem is the one expected.
  EXPECT_EQ(Read<KestrixShopOffer>(R"({"offer_type":1})")->GetOfferTypeName(), "InGameItem");
  EXPECT_EQ(Read<KestrixShopOffer>(R"({"offer_type":3})")->GetOfferTypeName(), "LevelPack");
}

TEST(ShopRecordsJsonTest, OfferTypeRejectsNamesAndUnknownNumbers) {
  // A name is not the wire form, and 9 names no member.
  EXPECT_THROW(Read<KestrixShopOffer>(R"({"offer_type":"Subscription"})"), SerializableDataException);
  EXPECT_THROW(Read<KestrixShopOffer>(R"({"offer_type":9})"), SerializableDataException);
  // The client SDK's lenient reading keeps the zero value instead.
  JsonSerializeOptions lenient;
  // The option is passed with this single read. The same number 9 threw under the default options
  // just above; here the read succeeds and offer_id is still accepted.
  lenient.ignoreUndefinedEnumType = true;
  auto offer = Read<KestrixShopOffer>(R"({"offer_id":"o","offer_type":9})", &lenient);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->offerType, KestrixShopOfferType::IAP);
}

TEST(ShopRecordsJsonTest, MissingMembersKeepTheirConstructedValues) {
  auto offer = Read<KestrixShopOffer>(R"({"offer_id":"o1"})");
  ASSERT_NE(offer, nullptr);
  // Absence takes three forms here: reward is a constructed record with an empty list, iapCost a
  // null pointer, tags an unset optional. The ASSERT lines stop the test before a null reward or
  // unset list would be dereferenced.
  ASSERT_NE(offer->reward, nullptr);
  ASSERT_TRUE(offer->reward->items.has_value());
  EXPECT_TRUE(offer->reward->items->empty());
  EXPECT_EQ(offer->iapCost, nullptr);
  EXPECT_FALSE(offer->tags.has_value());
}
