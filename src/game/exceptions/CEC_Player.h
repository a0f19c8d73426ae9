#pragma once
#include <cstdint>

#include "game/exceptions/CustomExceptionCodes.h"

namespace LnF::Game::Exceptions {

// Player and energy rules. Consecutive from the group start; messages in GameErrorMessages.h.
enum class CEC_Player : int32_t {
  Default = CustomExceptionCodes::Player,
  LackEnergy,
  EnergyUpdateTimeNotReach,
  GachaUpdateTimeNotReach,
  NoEnergyClaimTimes,
  InsufficientAPAndLackKey,
  WrongMiniGameCard,
  NullWechatCode,
  WechatResponseError,
  WechatDisabled,
};

}  // namespace LnF::Game::Exceptions
