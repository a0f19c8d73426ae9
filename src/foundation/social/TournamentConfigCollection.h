/*
 * Top-level list of tournament configs. It starts empty, but it can be null and so can its
 * entries.
 */
#pragma once
#include <memory>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/social/TournamentConfig.h"

namespace Kestrix::BaseGame {

class TournamentConfigCollection : public SerializableDataBase {
 public:
  Nullable<std::vector<std::shared_ptr<TournamentConfig>>> Configs = std::vector<std::shared_ptr<TournamentConfig>>();
};

}  // namespace Kestrix::BaseGame
