#pragma once
#include <string>

namespace Vantorel::Kelt::ResourceManagement {

// A finished request of the older kind, which knows no response code: only an
// error text (empty on success) and the body.
class LegacyWebRequest {
 public:
  std::string error;
  std::string bytes;
};

}  // namespace Vantorel::Kelt::ResourceManagement
