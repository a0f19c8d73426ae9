#pragma once
#include <memory>
#include <string>

#include "foundation/config/GameConfigBase.h"

namespace Kestrix::BaseGame {

// A configuration as the server sends it; "config" is declared as the base
// class, so its value always names its class in "s_t".
class GameConfigDTO : public SerializableDataBase {
 public:
  Nullable<std::string> Key;                   // "key"
  std::shared_ptr<GameConfigBase> GameConfig;  // "config"
  Nullable<std::string> Signature;             // "signature"
};

}  // namespace Kestrix::BaseGame
