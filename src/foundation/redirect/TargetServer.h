#pragma once
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame::Redirection {

// The redirect query body, written by member name in this order. "DevideId" is
// the name the server reads, misspelt as it is. Not a record: it derives from
// SerializableDataBase only so that the plain mapping can carry it.
class TargetServer : public SerializableDataBase {
 public:
  int32_t PlatformEnum = 0;
  Nullable<std::string> GameMainVersion;
  Nullable<std::string> GameBuildId;
  Nullable<std::string> DevideId;

  // The compact body the redirect query posts.
  std::string ToJson() const;
};

}  // namespace Kestrix::BaseGame::Redirection
