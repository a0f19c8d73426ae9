#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// Plain object without a wire form.
class PlatformBindProfilePreview {
 public:
  Nullable<std::string> ProfileName;
  int32_t Level = 0;
  std::shared_ptr<SerializableDataBase> ClanData;
};

}  // namespace Kestrix::BaseGame
