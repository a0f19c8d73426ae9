/*
 * Response record for promotion packs. The list starts null, not empty, and the pointers in it can
 * be null as well.
 */
#pragma once
#include <memory>
#include <vector>

#include "foundation/shop/KestrixShopPromotionPacks.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class KestrixShopRefreshPromotionPacksResponse2 : public SerializableDataBase {
 public:
  Nullable<std::vector<std::shared_ptr<KestrixShopPromotionPacks>>> PacksList;
};

}  // namespace Kestrix::BaseGame
