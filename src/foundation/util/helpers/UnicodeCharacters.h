#pragma once

namespace Framework::Utils {

// Symbols the screens draw as text, in UTF-8.
struct UnicodeCharacters {
  static constexpr const char* ARROW_FILLED_UP = "\u25B2";
  static constexpr const char* ARROW_FILLED_DOWN = "\u25BC";
  static constexpr const char* ARROW_FILLED_LEFT = "\u25C4";
  static constexpr const char* ARROW_FILLED_RIGHT = "\u25BA";
  static constexpr const char* CROSS_MARK = "\u2717";
  static constexpr const char* FILLED_DIAMOND = "\u25C6";
  // The full-width semicolon, a choice separator beside ';'.
  static constexpr char32_t FULLWIDTH_SEMICOLON = U'\uFF1B';
};

}  // namespace Framework::Utils
