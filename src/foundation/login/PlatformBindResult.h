/*
 * Outcome codes of a bind, with success as the zero value.
 */
#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

enum class PlatformBindResult : int32_t {
  ESuccess = 0,
  EFailed = 1,
  EAlreadyBoundSameToken = 2,
  EAlreadyBoundAnotherToken = 3,
};

}  // namespace Kestrix::BaseGame
