#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game::Config {

// A card of the mini game and the energy it gives.
class MiniGameCard : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Kestrix::BaseGame::Nullable<std::string> gameCardId;
  int32_t energy = 0;
};

}  // namespace LnF::Game::Config
