/*
 * Small colour helpers: a brightness test, alpha replacement and rich-text markup.
 */
#include "foundation/util/helpers/Colorf.h"

#include "engine/text/Format.h"

namespace Framework::Utils {

bool Colorf::IsBright(engine::Color color) {
  // The weights sum to 1. Pure green gives 1 - 0.587 = 0.413, so bright; pure red gives 0.701, so
  // not.
  return 1.0f - (0.299f * color.r + 0.587f * color.g + 0.114f * color.b) < 0.5f;
}

// Works on a by-value copy; the caller's colour is unchanged.
engine::Color Colorf::SetAlpha(engine::Color color, float alpha) {
  color.a = alpha;
  return color;
}

engine::Color32 Colorf::SetAlpha(engine::Color32 color, uint8_t alpha) {
  color.a = alpha;
  return color;
}

std::string Colorf::ColorToHex(engine::Color32 color) {
  return engine::text::Format("{0:X2}{1:X2}{2:X2}{3:X2}", color.r, color.g, color.b, color.a);
}

std::string Colorf::ColorText(engine::Color color, std::string_view text) {
  // Placeholders go by number, so the hex code, argument 1, is printed before the text.
  return engine::text::Format("<color=#{1}>{0}</color>", text, ColorToHex(engine::Color32::FromColor(color)));
}

}  // namespace Framework::Utils
