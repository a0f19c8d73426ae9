/*
 * Pairs shop data with a revision number; shopData starts as a null pointer, so check it first.
 */
#pragma once
#include <cstdint>
#include <memory>

#include "foundation/shop/KestrixShopData.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class KestrixShopRefreshResponse : public SerializableDataBase {
 public:
  int64_t rev = 0;
  std::shared_ptr<KestrixShopData> shopData;
};

}  // namespace Kestrix::BaseGame
