#pragma once
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// Root of every request sent to the game server. An action's name is its
// class's short name, which is also its wire class name.
class BaseAction : public SerializableDataBase {
 public:
  // Pure, so that only concrete actions can be created.
  ~BaseAction() override = 0;
};

}  // namespace Kestrix::BaseGame
