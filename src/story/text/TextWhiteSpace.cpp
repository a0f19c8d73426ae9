/*
 * Tests code points for white space and trims UTF-8 text by that test, returning a view into the
 * caller's text, not a copy.
 */
#include "story/text/TextWhiteSpace.h"

#include "engine/text/Utf.h"

namespace Framework {

bool TextWhiteSpace::IsWhiteSpace(char32_t c) {
  if (c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0) return true;
  if (c < 0x1680) return false;
  return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string_view TextWhiteSpace::Trim(std::string_view text) {
  // A begin equal to the size means nothing found yet. Two spaces, ab and a space give 2 and 4.
  size_t begin = text.size();
  size_t end = 0;
  size_t pos = 0;
  char32_t c;
  while (true) {
    const size_t at = pos;
    if (!engine::text::NextCodePoint(text, pos, c)) break;
    if (IsWhiteSpace(c)) continue;
    if (begin == text.size()) begin = at;
    end = pos;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

}  // namespace Framework
