#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SerializableDataBase.h"
#include "foundation/TargetServerParameterDTO.h"

namespace Kestrix::BaseGame::Redirection {

// The redirect answer. It travels in the plain mapping by member name; its record
// keys exist but the redirect exchange never uses them.
class TargetServerResponseDTO : public SerializableDataBase {
 public:
  int32_t Status = 0;
  Nullable<std::string> RedirectServerName;
  Nullable<std::string> TargetServerUrl;
  Nullable<std::string> TargetPatchId;
  Nullable<std::string> TargetPatchSignature;
  // An array, not a list: the record form declares it but never writes it.
  std::vector<std::shared_ptr<TargetServerParameterDTO>> Parameters;
};

}  // namespace Kestrix::BaseGame::Redirection
