#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/redirect/TargetServerParameterDTO.h"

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
  // Carried by the plain mapping only: it was never part of the record form.
  Nullable<std::vector<std::shared_ptr<TargetServerParameterDTO>>> Parameters;
};

}  // namespace Kestrix::BaseGame::Redirection
