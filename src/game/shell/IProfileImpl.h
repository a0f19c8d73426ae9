#pragma once
#include <any>
#include <string>

namespace Lanternfall {

// The pluggable reader and writer of profile files.
class IProfileImpl {
 public:
  virtual ~IProfileImpl() = default;
  virtual std::any ReadProfile(const std::string& path) = 0;
  virtual void WriteProfile(const std::string& path, const std::any& value) = 0;
};

}  // namespace Lanternfall
