#pragma once
#include <cstdint>

namespace Framework {

// A stage slot. The values are flags on the stage's side and travel as
// numbers in progression snapshots.
enum class CharacterPosition : int32_t {
  None = 0,
  Middle = 2,
  Left = 4,
  Right = 8,
  Offscreen = 16,
};

}  // namespace Framework
