#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigBase.h"
#include "game/config/EarlybirdBundle.h"

namespace LnF::Game::Config {

// Configuration "Earlybird". The early-bird offer; none until a document brings one.
class EarlybirdConfig : public Kestrix::BaseGame::GameConfigBase {
 public:
  std::shared_ptr<EarlybirdBundle> bundle;
};

}  // namespace LnF::Game::Config
