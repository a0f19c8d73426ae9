#pragma once
#include <cstdint>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// One item attached to a player message: an item id and an amount.
class PlayerMessageItemDTO : public SerializableDataBase {
 public:
  int32_t ItemId = 0;
  int32_t Amount = 0;
};

}  // namespace Kestrix::BaseGame
