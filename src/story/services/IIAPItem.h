#pragma once
#include <functional>
#include <memory>
#include <string>

#include "foundation/shop/KestrixShopOffer.h"
#include "foundation/shop/KestrixShopOfferReward.h"

namespace Framework {

// The shop's offers as the affinity check buys a secret-scene key.
class IIAPItem {
 public:
  using Offer = std::shared_ptr<const Kestrix::BaseGame::KestrixShopOffer>;
  using Reward = std::shared_ptr<const Kestrix::BaseGame::KestrixShopOfferReward>;
  virtual ~IIAPItem() = default;
  // The offer in that shop category and slot; null when the shop has none.
  virtual Offer TryGetShopOffer(const std::string& categoryId, const std::string& slotId) = 0;
  // Runs onBought once, with whether the purchase went through and its reward.
  virtual void BuyIAP(const Offer& offer, std::function<void(bool success, Reward reward)> onBought) = 0;
};

}  // namespace Framework
