#pragma once
#include <string_view>

namespace Framework {

// White space as the story texts count it: the Unicode space separators, the
// line and paragraph separators, and tab to carriage return, U+0085. Tag
// parameters are trimmed of it and whole-word writing breaks on it, the same
// for every language and locale.
class TextWhiteSpace {
 public:
  static bool IsWhiteSpace(char32_t c);
  static std::string_view Trim(std::string_view text);
};

}  // namespace Framework
