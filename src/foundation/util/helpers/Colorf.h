#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace Framework::Utils {

class Colorf {
 public:
  // True when 1 - (0.299 r + 0.587 g + 0.114 b) is below 0.5.
  static bool IsBright(engine::Color color);
  static engine::Color SetAlpha(engine::Color color, float alpha);
  static engine::Color32 SetAlpha(engine::Color32 color, uint8_t alpha);
  // "RRGGBBAA" in upper-case hexadecimal, no prefix.
  static std::string ColorToHex(engine::Color32 color);
  // "<color=#RRGGBBAA>text</color>".
  static std::string ColorText(engine::Color color, std::string_view text);
};

}  // namespace Framework::Utils
