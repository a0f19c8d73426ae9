#pragma once
#include <stdexcept>
#include <string>

namespace Kestrix::BaseGame {

// Raised by a factory asked for a proxy key it does not know.
class InvalidPlayerDataProxyTypeException : public std::runtime_error {
 public:
  explicit InvalidPlayerDataProxyTypeException(const std::string& type);
};

}  // namespace Kestrix::BaseGame
