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
  LeftMiddle = 6,
  RightMiddle = 10,
  SidePositions = 12,
  CenterPositions = 14,
};

constexpr CharacterPosition operator|(CharacterPosition a, CharacterPosition b) {
  return static_cast<CharacterPosition>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr CharacterPosition operator&(CharacterPosition a, CharacterPosition b) {
  return static_cast<CharacterPosition>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr CharacterPosition operator~(CharacterPosition a) {
  return static_cast<CharacterPosition>(~static_cast<int32_t>(a));
}
// Whether the slot has a bit of the three on-screen slots.
constexpr bool IsOnScreen(CharacterPosition p) {
  return (p & CharacterPosition::CenterPositions) != CharacterPosition::None;
}

}  // namespace Framework
