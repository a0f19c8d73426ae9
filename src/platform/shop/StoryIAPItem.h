#pragma once
#include <string>

#include "story/services/IIAPItem.h"

namespace Lanternfall::Platform {

// The shop's offers and purchases as the story's affinity check buys a key.
class StoryIAPItem : public Framework::IIAPItem {
 public:
  Offer TryGetShopOffer(const std::string& categoryId, const std::string& slotId) override;
  void BuyIAP(const Offer& offer, std::function<void(bool success, Reward reward)> onBought) override;
};

}  // namespace Lanternfall::Platform
