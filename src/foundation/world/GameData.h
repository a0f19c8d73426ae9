#pragma once
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// One player-data record per proxy key; the game derives one class per key.
class GameData : public SerializableDataBase {
 public:
  ~GameData() override = 0;
};

}  // namespace Kestrix::BaseGame
