/*
 * Ties a rank to a list of item rewards. The rank starts at 0 and the list starts empty, not null.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/shop/ItemReward.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class TournamentReward : public SerializableDataBase {
 public:
  int32_t Rank = 0;
  Nullable<std::vector<std::shared_ptr<ItemReward>>> ItemRewards = std::vector<std::shared_ptr<ItemReward>>();
};

}  // namespace Kestrix::BaseGame
