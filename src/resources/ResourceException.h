#pragma once
#include <stdexcept>
#include <string>

namespace Vantorel::Kelt::ResourceManagement {

// A content file, manifest or path the resource layer refuses.
class ResourceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Vantorel::Kelt::ResourceManagement
