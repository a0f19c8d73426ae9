#pragma once
#include "foundation/errors/BaseActionException.h"

namespace Kestrix::BaseGame {

// Raised by the rules of game actions; the same meaning as its base.
class GameActionException : public BaseActionException {
 public:
  GameActionException() : BaseActionException(0, DefaultMessage("Kestrix::BaseGame::GameActionException")) {}
  GameActionException(int32_t code, const std::string& message) : BaseActionException(code, message) {}
  GameActionException(int32_t code, const std::string& message, std::exception_ptr innerException)
      : BaseActionException(code, message, innerException) {}
};

}  // namespace Kestrix::BaseGame
