#pragma once
#include <cstdint>

namespace Framework {

// Flags: the editing modes whose menu shows a command.
enum class StoryEditingMode : int32_t {
  Full = 1,
  Direction = 2,
  GameDesign = 4,
  Narrative = 8,
  Animator = 16,
  Sound = 32,
};

constexpr StoryEditingMode operator|(StoryEditingMode a, StoryEditingMode b) {
  return static_cast<StoryEditingMode>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

}  // namespace Framework
