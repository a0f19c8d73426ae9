#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/actions/GameActionResponseContainer.h"

namespace Kestrix::BaseGame {

// The reply to one batch; a non-zero error code fails the whole batch.
class RunActionResponseDTO : public SerializableDataBase {
 public:
  int32_t ErrorCode = 0;
  Nullable<std::string> ErrorMessage;
  std::shared_ptr<GameActionResponseContainer> Data = std::make_shared<GameActionResponseContainer>();
};

}  // namespace Kestrix::BaseGame
