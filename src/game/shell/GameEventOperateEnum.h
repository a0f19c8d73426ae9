/*
 * Defines the skip operation's code, which needs a cast to become an int32_t.
 */
#pragma once
#include <cstdint>

namespace Lanternfall {

enum class GameEventOperateEnum : int32_t { Skip = 100001 };

}  // namespace Lanternfall
