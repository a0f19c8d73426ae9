/*
 * Pairs a nullable id with a 32-bit amount that starts at 0.
 */
#pragma once
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class ItemReward : public SerializableDataBase {
 public:
  Nullable<std::string> id;
  int32_t amount = 0;
};

}  // namespace Kestrix::BaseGame
