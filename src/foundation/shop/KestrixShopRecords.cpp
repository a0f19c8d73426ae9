// Record declarations of the shop (wire names and member order).
#include "foundation/shop/BasePackSelection.h"
#include "foundation/shop/KestrixShopCategory.h"
#include "foundation/shop/KestrixShopOffer.h"
#include "foundation/shop/KestrixShopOfferIapCost.h"
#include "foundation/shop/KestrixShopOfferInGameItem.h"
#include "foundation/shop/KestrixShopOfferInGameItemCost.h"
#include "foundation/shop/KestrixShopOfferReward.h"
#include "foundation/shop/KestrixShopOfferType.h"
#include "foundation/shop/KestrixShopPromotionPacks.h"
#include "foundation/shop/KestrixShopRefreshPromotionPacksResponse2.h"
#include "foundation/shop/KestrixShopSlot.h"
#include "foundation/records/SerializableDataRegistration.h"

using Kestrix::BaseGame::SerializableDataClassAttribute;
using Kestrix::BaseGame::SerializableDataFieldAttribute;

// Going from text to value is unambiguous, but value 1 has two registered names, so the way back
// needs a choice between them.
KX_ENUM(Kestrix::BaseGame::KestrixShopOfferType) {
  using T = Kestrix::BaseGame::KestrixShopOfferType;
  e.Member("IAP", T::IAP);
  e.Member("InGameItem", T::InGameItem);
  e.Member("LoserPack", T::LoserPack);
  e.Member("LevelPack", T::LevelPack);
  e.Member("Subscription", T::Subscription);
  // This compares equal to InGameItem: code testing offerType cannot tell the two apart, and a
  // switch with a case for both does not compile.
  e.Member("SecondaryShopOffer", T::SecondaryShopOffer);
}

// A category carries its own name besides the key it is stored under in KestrixShopData; nothing
// here makes the two agree.
KX_RECORD(Kestrix::BaseGame::KestrixShopCategory) {
  c.Attribute(SerializableDataClassAttribute("KestrixShopCategory"));
  KX_FIELD("category_name", categoryName);
  KX_FIELD("slots", slots);
}

KX_RECORD(Kestrix::BaseGame::KestrixShopSlot) {
  c.Attribute(SerializableDataClassAttribute("KestrixShopSlot"));
  KX_FIELD("slot_id", slotId);
  // A slot refers to its offer by id only, so the offer itself comes from a lookup such as
  // KestrixShop::GetOffer, which gives null for an unknown id.
  KX_FIELD("offer_id", offerId);
}

// The type is sent as a number, so a LevelPack offer has offer_type 3. Renumbering an enumerator
// would therefore change what existing data means.
KX_RECORD(Kestrix::BaseGame::KestrixShopOffer) {
  c.Attribute(SerializableDataClassAttribute("KestrixShopOffer"));
  KX_FIELD("offer_id", offerId);
  // The server sends the number; two members share the value 1.
  KX_FIELD_ATTR(SerializableDataFieldAttribute("offer_type")
                    .SetEnumSerializeMethod(SerializableDataFieldAttribute::SerializeMethod::AsInt),
                offerType);
  KX_FIELD("tags", tags);
  KX_FIELD("iap_cost", iapCost);
  KX_FIELD("in_game_item_cost", inGameItemCost);
  KX_FIELD("reward", reward);
  KX_FIELD("bonus", bonus);
}

KX_RECORD(Kestrix::BaseGame::KestrixShopOfferIapCost) {
  c.Attribute(SerializableDataClassAttribute("KestrixShopOfferIapCost"));
  KX_FIELD("bundle_id", bundleId);
}

KX_RECORD(Kestrix::BaseGame::KestrixShopOfferInGameItemCost) {
  c.Attribute(SerializableDataClassAttribute("KestrixShopOfferInGameItemCost"));
  // The list sits inside the cost object, so in_game_item_cost holds items, whose entries hold
  // item_id and item_amount.
  KX_FIELD("items", items);
}

KX_RECORD(Kestrix::BaseGame::KestrixShopOfferReward) {
  c.Attribute(SerializableDataClassAttribute("KestrixShopOfferReward"));
  KX_FIELD("items", items);
}

KX_RECORD(Kestrix::BaseGame::KestrixShopOfferInGameItem) {
  c.Attribute(SerializableDataClassAttribute("KestrixShopOfferInGameItem"));
  KX_FIELD("item_id", itemId);
  KX_FIELD("item_amount", itemAmount);
}

// The members are capitalised in C++ but their wire keys are lower case.
KX_RECORD(Kestrix::BaseGame::KestrixShopPromotionPacks) {
  c.Attribute(SerializableDataClassAttribute("KestrixShopPromotionPacks"));
  KX_FIELD("type", Type);
  KX_FIELD("packs", Packs);
}

KX_RECORD(Kestrix::BaseGame::BasePackSelection) {
  c.Attribute(SerializableDataClassAttribute("BasePackSelection"));
  KX_FIELD("interval", interval);
  KX_FIELD("offer_id", offerId);
  KX_FIELD("promotion_id", promotionId);
}

KX_RECORD(Kestrix::BaseGame::KestrixShopRefreshPromotionPacksResponse2) {
  // The trailing 2 is part of the registered name as well as the C++ type name.
  c.Attribute(SerializableDataClassAttribute("KestrixShopRefreshPromotionPacksResponse2"));
  KX_FIELD("packs_list", PacksList);
}
