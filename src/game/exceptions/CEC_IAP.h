#pragma once
#include <cstdint>

#include "game/exceptions/CustomExceptionCodes.h"

namespace LnF::Game::Exceptions {

// Purchases and one-time offers.
enum class CEC_IAP : int32_t {
  Default = CustomExceptionCodes::IAP,
};

}  // namespace LnF::Game::Exceptions
