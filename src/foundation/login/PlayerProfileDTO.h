#pragma once
#include <memory>
#include <string>

#include "foundation/world/GameData.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// A player's records by proxy key, as the login reply carries them. Each value
// names its class ("s_t"), since the map is declared over the abstract GameData.
class PlayerProfileDTO : public SerializableDataBase {
 public:
  using GameDataMap = OrderedMap<std::string, std::shared_ptr<GameData>>;

  Nullable<GameDataMap> gameDataList = GameDataMap();  // "game_data"
};

}  // namespace Kestrix::BaseGame
