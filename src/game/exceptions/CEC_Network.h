/*
 * Numbers the client's network failures upwards from 0x160001, so RedirectError is 0x160002 and
 * CriticalError 0x160003.
 */
#pragma once
#include <cstdint>

#include "game/exceptions/CustomExceptionCodes.h"

namespace LnF::Game::Exceptions {

// Client-side network reports.
enum class CEC_Network : int32_t {
  Default = CustomExceptionCodes::Network,
  RedirectError,
  CriticalError,
};

}  // namespace LnF::Game::Exceptions
