#pragma once
#include <any>
#include <string>

#include "game/shell/IProfileImpl.h"

namespace Lanternfall::Platform {

// Profile files as plain UTF-8 text (no byte-order mark). Failures are logged
// and end there: the local event log never reaches its caller with an error.
class StringProfile : public IProfileImpl {
 public:
  // The whole file as a std::string; empty (none) when it cannot be read.
  std::any ReadProfile(const std::string& filename) override;
  // The text form of obj (a std::string or a C string) as the whole file.
  void WriteProfile(const std::string& filename, const std::any& obj) override;
};

}  // namespace Lanternfall::Platform
