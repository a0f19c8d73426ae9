#pragma once
#include <cstdint>

namespace Lanternfall {

// What a game event is about.
enum class GameEventEnum : int32_t { SpeechBubble = 10000 };

}  // namespace Lanternfall
