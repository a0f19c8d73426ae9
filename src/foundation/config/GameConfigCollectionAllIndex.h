#pragma once
// The shipped configuration index document, read with the plain member
// mapping under GameConfigCollectionDoc::DocSerializerSettings.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/config/GameConfigCollectionAllIndexGame.h"

namespace Kestrix::BaseGame {

class GameConfigCollectionAllIndex : public SerializableDataBase {
 public:
  int32_t ConfigFormatVersion = 0;                      // "version"
  std::shared_ptr<GameConfigCollectionAllIndexGame> Game;  // "game"
};

}  // namespace Kestrix::BaseGame
