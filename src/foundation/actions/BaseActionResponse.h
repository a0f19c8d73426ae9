#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// The answer to one action: an error code (0 = success) and its result record.
class BaseActionResponse : public SerializableDataBase {
 public:
  int32_t ErrorCode = 0;
  Nullable<std::string> ErrorMessage = std::string();
  std::shared_ptr<SerializableDataBase> Result;
};

}  // namespace Kestrix::BaseGame
