#pragma once
#include <cstdint>

#include "game/exceptions/CustomExceptionCodes.h"

namespace LnF::Game::Exceptions {

// The developer action. Consecutive from the group start; messages in GameErrorMessages.h.
enum class CEC_Cheat : int32_t {
  Default = CustomExceptionCodes::Cheat,
  WrongEpisode,
  WrongCommandId,
  NoKeyCommand,
};

}  // namespace LnF::Game::Exceptions
