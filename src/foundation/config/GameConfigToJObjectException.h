#pragma once
#include <exception>
#include <stdexcept>
#include <string>

namespace Kestrix::BaseGame {

// A configuration that could not be written, with the error that caused it.
class GameConfigToJObjectException : public std::runtime_error {
 public:
  GameConfigToJObjectException(const std::string& message, std::exception_ptr inner)
      : std::runtime_error(message), InnerException(std::move(inner)) {}

  std::exception_ptr InnerException;
};

}  // namespace Kestrix::BaseGame
