/*
 * Record that ties an event id to its rewards and custom objects.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/CustomsObject.h"
#include "foundation/TournamentReward.h"
#include "foundation/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class TournamentEventConfig : public SerializableDataBase {
 public:
  Nullable<std::string> EventId;
  // Rewards starts as none, while Customs below starts as an empty list, so only Rewards needs a
  // none check on a fresh object.
  Nullable<std::vector<std::shared_ptr<TournamentReward>>> Rewards;
  Nullable<std::vector<std::shared_ptr<CustomsObject>>> Customs = std::vector<std::shared_ptr<CustomsObject>>();
};

}  // namespace Kestrix::BaseGame
