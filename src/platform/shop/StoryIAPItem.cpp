/*
 * Forwards the story's offer lookup and purchase to UIIAPItem's static methods; a failed lookup
 * yields a null offer, because its false result is dropped.
 */
#include "platform/shop/StoryIAPItem.h"

#include <utility>

#include "platform/shop/UIIAPItem.h"

namespace Lanternfall::Platform {

StoryIAPItem::Offer StoryIAPItem::TryGetShopOffer(const std::string& categoryId, const std::string& slotId) {
  Offer offer;
  UIIAPItem::TryGetShopOffer(categoryId, slotId, offer);
  return offer;
}

void StoryIAPItem::BuyIAP(const Offer& offer, std::function<void(bool success, Reward reward)> onBought) {
  UIIAPItem::BuyIAP(offer, std::move(onBought));
}

}  // namespace Lanternfall::Platform
