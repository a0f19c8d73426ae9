#pragma once
#include <cstdint>

#include "game/exceptions/CustomExceptionCodes.h"

namespace LnF::Game::Exceptions {

// Story progression. Consecutive from the group start; messages in GameErrorMessages.h.
enum class CEC_Progression : int32_t {
  Default = CustomExceptionCodes::Progression,
  WrongCurrentEpisode,
  NotCompatableConfig,
  WrongCommandIndex,
};

}  // namespace LnF::Game::Exceptions
