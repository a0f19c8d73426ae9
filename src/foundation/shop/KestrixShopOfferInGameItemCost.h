/*
 * Holds an offer's in-game cost as a list of items. The list starts empty, yet it can also be
 * null.
 */
#pragma once
#include <memory>
#include <vector>

#include "foundation/shop/KestrixShopOfferInGameItem.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class KestrixShopOfferInGameItemCost : public SerializableDataBase {
 public:
  Nullable<std::vector<std::shared_ptr<KestrixShopOfferInGameItem>>> items =
      std::vector<std::shared_ptr<KestrixShopOfferInGameItem>>();
};

}  // namespace Kestrix::BaseGame
