#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// The markup of one stretch of text.
struct TextStyle {
  bool bold = false;
  bool italic = false;
  std::optional<Color32> color;  // none: the label's colour
  int size = 0;                  // 0: the label's size
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A stretch of text in one style; sourceOffset is the byte offset of its first
// character in the marked-up text.
struct TextRun {
  std::string text;
  TextStyle style;
  size_t sourceOffset = 0;
};

// The rich-text markup of labels: <b>, <i>, <color=C> and <size=N> with their
// closing tags </b>, </i>, </color>, </size>, nested. C is "#RRGGBBAA",
// "#RRGGBB" or a colour name (aqua, black, blue, brown, cyan, darkblue,
// fuchsia, green, grey, lightblue, lime, magenta, maroon, navy, olive, orange,
// purple, red, silver, teal, white, yellow); N a whole number of pixels from 1
// to 1000.
//
// Malformed markup never fails: an unknown tag, a bad colour or size, a
// closing tag that does not close the innermost open tag, and a tag left open
// at the end all stay in the text as the characters they are.
class RichText {
 public:
  // Without markup support the whole text is one plain run.
  static std::vector<TextRun> Parse(std::string_view text, bool richText = true);
  static std::optional<Color32> ParseColor(std::string_view value);
  // The characters shown, markup removed, stand-ins shown as what they stand for.
  static std::string PlainText(std::string_view text);

  // Outside text (a player's name) put into marked-up text: its '{', '}' and
  // '<' become stand-ins that no markup or story tag reads, and that labels
  // draw as those characters, so the text is shown exactly as typed.
  static std::string Literal(std::string_view text);
  // The character a stand-in is drawn as; any other character is itself.
  static char32_t Shown(char32_t c);
  // The text with every stand-in turned back into its character.
  static std::string Unliteral(std::string_view text);
};

}  // namespace engine
