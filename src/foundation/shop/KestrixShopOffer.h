/*
 * Describes one shop offer: its type, its possible costs and its reward. The cost pointers start
 * null while the reward starts as a default object, so a new offer has a reward but no cost.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/shop/KestrixShopOfferIapCost.h"
#include "foundation/shop/KestrixShopOfferInGameItemCost.h"
#include "foundation/shop/KestrixShopOfferReward.h"
#include "foundation/shop/KestrixShopOfferType.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class KestrixShopOffer : public SerializableDataBase {
 public:
  Nullable<std::string> offerId;
  KestrixShopOfferType offerType = KestrixShopOfferType::IAP;
  Nullable<std::vector<Nullable<std::string>>> tags;
  // Nothing in this class ties either cost to offerType, so test the pointer before use.
  std::shared_ptr<KestrixShopOfferIapCost> iapCost;
  std::shared_ptr<KestrixShopOfferInGameItemCost> inGameItemCost;
  std::shared_ptr<KestrixShopOfferReward> reward = std::make_shared<KestrixShopOfferReward>();
  int32_t bonus = 0;

  // The enumeration's text of offerType (value 1 has two names; the written one is used).
  std::string GetOfferTypeName() const;
};

}  // namespace Kestrix::BaseGame
