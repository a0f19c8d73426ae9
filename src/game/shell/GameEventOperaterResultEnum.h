/*
 * Codes an operation's outcome; GameEvent's default operateResult of 0 equals Success.
 */
#pragma once
#include <cstdint>

namespace Lanternfall {

enum class GameEventOperaterResultEnum : int32_t { Failure = -1, Success = 0 };

}  // namespace Lanternfall
