#pragma once
#include <cstdint>

#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game::Data {

// One branch end crossed: the branch entered and the points that fork gave.
class ProgressionRecord : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t episode = 0;
  int32_t branch = 0;
  int32_t affinityPoint = 0;
};

}  // namespace LnF::Game::Data
