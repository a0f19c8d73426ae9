#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// One configuration's key and signature, as the login request sends them.
class GameConfigSignature : public SerializableDataBase {
 public:
  Nullable<std::string> Key;        // "key"
  Nullable<std::string> Signature;  // "signature"
};

}  // namespace Kestrix::BaseGame
