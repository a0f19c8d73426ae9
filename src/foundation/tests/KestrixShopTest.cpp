/*
 * Checks that a shop answers lookups by id, keeps its maps in insertion order and copes with
 * absent maps. The tests build their data through MakeShop or start from a default shop, then walk
 * the chain a buyer's view would take: category, slot, the slot's offerId, offer, cost. Lookups
 * return shared pointers into the shop's own objects, so a change made through one lookup is seen
 * by the next. A miss gives a null pointer and leaves the maps as they were.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/shop/KestrixShop.h"

using namespace Kestrix::BaseGame;

namespace {

// Two categories ("energy" with slots s2, s1; "bundle" empty) and one offer.
KestrixShop MakeShop() {
  KestrixShop shop;
  shop.rev = 7;
  auto energy = std::make_shared<KestrixShopCategory>();
  energy->categoryName = "energy";
  // s2 goes in before s1, against alphabetical order, so a map that sorted its keys would fail the
  // order test.
  for (const char* id : {"s2", "s1"}) {
    auto slot = std::make_shared<KestrixShopSlot>();
    slot->slotId = id;
    slot->offerId = std::string("offer_") + id;
    energy->slots->Add(id, slot);
  }
  auto bundle = std::make_shared<KestrixShopCategory>();
  bundle->categoryName = "bundle";
  shop.data->categories->Add("energy", energy);
  shop.data->categories->Add("bundle", bundle);
  auto offer = std::make_shared<KestrixShopOffer>();
  offer->offerId = "offer_s1";
  // Slot s2 names offer_s2, which is left out here; that id serves as the unknown case in the
  // lookup test.
  shop.data->offers->Add("offer_s1", offer);
  return shop;
}

}  // namespace

TEST(KestrixShopTest, LookupsAnswerNullAndNeverCreate) {
  const KestrixShop shop = MakeShop();
  struct Case {
    const char* name;
    Nullable<std::string> id;
    bool found;
  };
  for (const auto& c : std::vector<Case>{{"known", "offer_s1", true},
                                         {"unknown", "offer_s2", false},
                                         {"empty text", "", false},
                                         {"none", std::nullopt, false}}) {
    EXPECT_EQ(shop.GetOffer(c.id) != nullptr, c.found) << c.name;
    EXPECT_EQ(shop.data->GetOffer(c.id) != nullptr, c.found) << c.name;
  }
  EXPECT_EQ(shop.GetCategory("missing"), nullptr);
  EXPECT_EQ(shop.GetCategory(std::nullopt), nullptr);
  // The sizes are read after the failed lookups: had "missing" or "offer_s2" been inserted on the
  // way, they would be 3 and 2.
  EXPECT_EQ(shop.data->categories->size(), 2u);
  EXPECT_EQ(shop.data->offers->size(), 1u);

  auto energy = shop.GetCategory("energy");
  ASSERT_NE(energy, nullptr);
  EXPECT_EQ(energy->GetSlot("none"), nullptr);
  EXPECT_EQ(energy->slots->size(), 2u);
}

TEST(KestrixShopTest, PurchaseViewRoadFindsTheBundleId) {
  KestrixShop shop = MakeShop();
  auto cost = std::make_shared<KestrixShopOfferIapCost>();
  cost->bundleId = "com.example.energy10";
  // The cost is attached through the pointer that GetOffer returns, and the second lookup further
  // down must reach the same offer object to see it.
  shop.GetOffer("offer_s1")->iapCost = cost;
  auto slot = shop.GetCategory("energy")->GetSlot("s1");
  ASSERT_NE(slot, nullptr);
  auto offer = shop.GetOffer(slot->offerId);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->iapCost->bundleId, Nullable<std::string>("com.example.energy10"));
}

TEST(KestrixShopTest, NamesAndEnumerationKeepMapOrder) {
  const KestrixShop shop = MakeShop();
  EXPECT_EQ(shop.GetCategoryNames(), (std::vector<std::string>{"energy", "bundle"}));
  std::vector<std::string> seen;
  // Iterating the data yields the category pointers themselves, not pairs of key and value.
  for (const auto& category : *shop.data) seen.push_back(*category->categoryName);
  EXPECT_EQ(seen, (std::vector<std::string>{"energy", "bundle"}));

  auto energy = shop.GetCategory("energy");
  EXPECT_EQ(energy->GetSlotIds(), (std::vector<std::string>{"s2", "s1"}));
  std::vector<std::string> slots;
  for (const auto& slot : *energy) slots.push_back(*slot->slotId);
  EXPECT_EQ(slots, (std::vector<std::string>{"s2", "s1"}));
  // A fresh list each time: changing it leaves the category alone.
  auto ids = energy->GetSlotIds();
  ids.clear();
  EXPECT_EQ(energy->GetSlotIds().size(), 2u);
}

TEST(KestrixShopTest, NoneMapsAndDataAreEmpty) {
  KestrixShop shop;
  EXPECT_EQ(shop.rev, 0);
  ASSERT_NE(shop.data, nullptr);
  EXPECT_TRUE(shop.GetCategoryNames().empty());
  // A map set to none differs from the empty map of a fresh shop, but lookups and name lists must
  // treat both alike.
  shop.data->categories = std::nullopt;
  shop.data->offers = std::nullopt;
  EXPECT_EQ(shop.GetCategory("energy"), nullptr);
  EXPECT_EQ(shop.GetOffer("x"), nullptr);
  // Equal iterators mean a range-for over an absent map runs zero times.
  EXPECT_EQ(shop.data->begin(), shop.data->end());
  KestrixShopCategory category;
  category.slots = std::nullopt;
  EXPECT_TRUE(category.GetSlotIds().empty());
  EXPECT_EQ(category.GetSlot("s"), nullptr);
  EXPECT_EQ(category.begin(), category.end());
  // Dropping the data comes last, because the steps above reach the maps through it.
  shop.data = nullptr;
  EXPECT_EQ(shop.GetOffer("x"), nullptr);
  EXPECT_TRUE(shop.GetCategoryNames().empty());
}
