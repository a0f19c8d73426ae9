#pragma once
#include <stdexcept>
#include <string>

namespace VantServices {

// An error raised by the services library, also when one of its entries
// cannot be reached.
class VantServicesException : public std::runtime_error {
 public:
  explicit VantServicesException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace VantServices
