#pragma once
#include <any>
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// The one value that goes with a player-data update event.
class PlayerDataUpdateEventParameter {
 public:
  int32_t IntParameter = 0;
  Nullable<std::string> StrParameter;
  std::any ObjParameter;
};

}  // namespace Kestrix::BaseGame
