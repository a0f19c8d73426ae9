#pragma once
#include <cstdint>

#include "game/exceptions/CustomExceptionCodes.h"

namespace LnF::Game::Exceptions {

// Player messages. Consecutive from the group start; messages in GameErrorMessages.h.
enum class CEC_ProcessMessage : int32_t {
  Default = CustomExceptionCodes::ProcessMessage,
  UnknownMessageCategoryOrType,
  UnknownItemType,
};

}  // namespace LnF::Game::Exceptions
