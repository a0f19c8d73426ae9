/*
 * One entry of an in-game item cost: a nullable item id and its amount.
 */
#pragma once
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class KestrixShopOfferInGameItem : public SerializableDataBase {
 public:
  Nullable<std::string> itemId;
  int32_t itemAmount = 0;
};

}  // namespace Kestrix::BaseGame
