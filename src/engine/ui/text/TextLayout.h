#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/core/Rect.h"
#include "engine/ui/text/TextAnchor.h"

namespace engine {

// How a text is to be laid out.
struct TextSettings {
  std::string fontFamily = "DejaVuSans";
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool richText = true;
  Color color{0.196f, 0.196f, 0.196f, 1.0f};
  // The rectangle to fill, in the label's own space.
  Rect rect;
};

// One character as laid out: its pen position on the baseline (rectangle
// space, y upwards), advance, face and colour. Characters that are hidden by
// their colour (alpha 0) are laid out like the others, so revealing them
// later moves nothing.
struct LaidGlyph {
  char32_t codePoint = 0;
  size_t sourceIndex = 0;  // byte offset in the marked-up text
  float x = 0.0f;
  float baseline = 0.0f;
  float advance = 0.0f;
  int size = 0;
  FontStyle style = FontStyle::Normal;
  Color32 color;
  int line = 0;
  bool visible = false;  // has ink (not white space) and is on a line shown
};

struct LaidLine {
  int firstGlyph = 0;
  int glyphCount = 0;
  float x = 0.0f;      // left edge after alignment
  float width = 0.0f;  // without trailing white space
  float top = 0.0f;
  float height = 0.0f;
  float baseline = 0.0f;
};

// The layout of a text in its rectangle; the renderer draws the label's mesh
// built from it and tests read it.
struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  std::vector<LaidLine> lines;  // the lines shown (all of them unless truncated)
  int totalLines = 0;           // before truncation
  float width = 0.0f;           // of the widest line shown
  float height = 0.0f;          // of the lines shown
  // The size the text wants: the widest line without wrapping, and the height
  // of all lines when wrapped at the rectangle's width.
  float preferredWidth = 0.0f;
  float preferredHeight = 0.0f;

  // Line number of each shown line's text, for tests: the characters of line i.
  std::string LineText(int line) const;
};

class TextLayouter {
 public:
  static TextLayout Layout(std::string_view text, const TextSettings& settings);
};

}  // namespace engine
