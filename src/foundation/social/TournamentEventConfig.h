/*
 * One tournament event with its rewards and custom key and value objects. Customs starts as an
 * empty list but Rewards starts null, so check Rewards before walking it.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/CustomsObject.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/social/TournamentReward.h"

namespace Kestrix::BaseGame {

class TournamentEventConfig : public SerializableDataBase {
 public:
  Nullable<std::string> EventId;
  Nullable<std::vector<std::shared_ptr<TournamentReward>>> Rewards;
  Nullable<std::vector<std::shared_ptr<CustomsObject>>> Customs = std::vector<std::shared_ptr<CustomsObject>>();
};

}  // namespace Kestrix::BaseGame
