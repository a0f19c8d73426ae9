#pragma once
#include <cstdint>
#include <string>

#include "foundation/SerializableDataBase.h"

namespace Kestrix::BaseGame::Redirection {

// The redirect query body, written by member name in this order. "DevideId" is
// the wire name the server expects, misspelt as it is.
class TargetServer {
 public:
  int32_t PlatformEnum = 0;
  Nullable<std::string> GameMainVersion;
  Nullable<std::string> GameBuildId;
  Nullable<std::string> DevideId;
};

}  // namespace Kestrix::BaseGame::Redirection
