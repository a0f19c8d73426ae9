#pragma once
#include <cstdint>

#include "engine/core/Color.h"

namespace Framework {

// The colour a full-screen fade goes to or comes from, as stories store it.
enum class ScreenFadeColor : int32_t { White = 0, Black = 1 };

inline engine::Color ToColor(ScreenFadeColor color) {
  return color == ScreenFadeColor::White ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
}
inline const char* ColorName(ScreenFadeColor color) { return color == ScreenFadeColor::White ? "White" : "Black"; }

}  // namespace Framework
