#pragma once
#include <cstdint>
#include <string>

#include "foundation/world/GameData.h"
#include "foundation/base/OrderedMap.h"

namespace Kestrix::BaseGame {

// The player's A/B groups: group name to group id.
class ABGroupData : public GameData {
 public:
  Nullable<OrderedMap<std::string, int32_t>> Groups = OrderedMap<std::string, int32_t>();  // "groups"

  // 0 for a none, empty or unknown name.
  int32_t GetGroupId(const Nullable<std::string>& groupKey) const;
};

}  // namespace Kestrix::BaseGame
