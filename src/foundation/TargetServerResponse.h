#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/SerializableDataBase.h"
#include "foundation/TargetServerResponseDTO.h"

namespace Kestrix::BaseGame::Redirection {

// The redirect reply; its member names are matched without regard to letter case.
class TargetServerResponse {
 public:
  std::shared_ptr<TargetServerResponseDTO> Result;
  int32_t ErrorCode = 0;
  Nullable<std::string> ErrorMessage;
};

}  // namespace Kestrix::BaseGame::Redirection
