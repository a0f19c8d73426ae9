/*
 * Turns marked-up text into positioned glyphs and lines for one rectangle. Text is first flattened
 * into characters with resolved face, colour and advance, then split into index ranges for lines,
 * measured, cut to the height and placed by the anchor. Each stage reads the same character array
 * by index, so that array must not change once lines are broken. Heights run upwards: lines are
 * placed from the top by subtracting from y.
 */
#include "engine/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Utf.h"
#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/RichText.h"

namespace engine {

namespace {

// The advance starts as the glyph's own and then takes in the kerning towards the next character,
// so summing advances gives pen positions directly.
struct Char {
  char32_t cp;
  size_t source;
  int size;
  FontStyle style;
  Color32 color;
  float advance;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Markup can add bold or italic to the base style but not take them away: base Bold with an italic
// run gives BoldAndItalic.
FontStyle Combine(FontStyle base, bool bold, bool italic) {
  bold = bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
  italic = italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
  if (bold && italic) return FontStyle::BoldAndItalic;
  if (bold) return FontStyle::Bold;
  if (italic) return FontStyle::Italic;
  return FontStyle::Normal;
}

struct Line {
  size_t begin, end;  // into chars; '\n' excluded
};

std::vector<Char> ReadChars(std::string_view text, const TextSettings& s) {
  FontLibrary& fonts = FontLibrary::Instance();
  Color32 base = Color32::FromColor(s.color);
  std::vector<Char> chars;
  for (const TextRun& run : RichText::Parse(text, s.richText)) {
    size_t pos = 0;
    char32_t cp;
    while (true) {
      // The offset is taken before decoding moves pos on, so source names the first byte of the
      // character.
      size_t at = pos;
      if (!text::NextCodePoint(run.text, pos, cp)) break;
      // Dropping the carriage return makes "\r\n" count as one line break.
      if (cp == U'\r') continue;
      Char c;
      c.cp = RichText::Shown(cp);
      c.source = run.sourceOffset + at;
      // A run size of zero or less means the markup set none, so the label's size applies.
      c.size = run.style.size > 0 ? run.style.size : s.fontSize;
      c.style = Combine(s.fontStyle, run.style.bold, run.style.italic);
      c.color = run.style.color ? *run.style.color : base;
      c.advance = cp == U'\n' ? 0.0f : static_cast<float>(fonts.Glyph(s.fontFamily, c.style, c.size, c.cp).advance);
      chars.push_back(c);
    }
  }
  // Kerning between neighbours of one face.
  for (size_t i = 0; i + 1 < chars.size(); ++i) {
    const Char& a = chars[i];
    const Char& b = chars[i + 1];
    if (a.cp == U'\n' || b.cp == U'\n' || a.size != b.size || a.style != b.style) continue;
    chars[i].advance += static_cast<float>(fonts.Kerning(s.fontFamily, a.style, a.size, a.cp, b.cp));
  }
  return chars;
}

// Width of chars[begin, end) without trailing white space.
float LineWidth(const std::vector<Char>& chars, size_t begin, size_t end) {
  while (end > begin && IsSpace(chars[end - 1].cp)) --end;
  // Leaving out trailing white space keeps centred and right-aligned lines from shifting by the
  // blank at a wrap.
  float w = 0.0f;
  for (size_t i = begin; i < end; ++i) w += chars[i].advance;
  return w;
}

// Returns at least one line, even for empty text, and "a\n" gives two, the second one empty.
std::vector<Line> BreakLines(const std::vector<Char>& chars, bool wrap, float width) {
  std::vector<Line> lines;
  size_t start = 0;
  while (true) {
    size_t nl = start;
    while (nl < chars.size() && chars[nl].cp != U'\n') ++nl;
    // One paragraph: [start, nl).
    size_t lineStart = start;
    float pen = 0.0f;
    size_t lastBreak = std::string::npos;  // index after a white space
    for (size_t i = start; i < nl; ++i) {
      const Char& c = chars[i];
      // White space may run past the width without wrapping, and i > lineStart puts at least one
      // character on a line however narrow it is. With advances of 4 and width 10, "ab cd"
      // overflows at c with the pen at 12, so it is cut after the space into [0,3) and [3,5).
      if (wrap && !IsSpace(c.cp) && pen + c.advance > width && i > lineStart) {
        size_t cut = lastBreak != std::string::npos && lastBreak > lineStart ? lastBreak : i;
        lines.push_back({lineStart, cut});
        lineStart = cut;
        lastBreak = std::string::npos;
        pen = 0.0f;
        // The part of the word before i has moved to the new line, so its width must be counted
        // again.
        for (size_t j = lineStart; j < i; ++j) pen += chars[j].advance;
      }
      pen += c.advance;
      if (IsSpace(c.cp)) lastBreak = i + 1;
    }
    lines.push_back({lineStart, nl});
    if (nl >= chars.size()) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace

std::string TextLayout::LineText(int line) const {
  std::string out;
  if (line < 0 || line >= static_cast<int>(lines.size())) return out;
  const LaidLine& l = lines[line];
  for (int i = l.firstGlyph; i < l.firstGlyph + l.glyphCount; ++i) text::AppendUtf8(out, glyphs[i].codePoint);
  return out;
}

TextLayout TextLayouter::Layout(std::string_view text, const TextSettings& s) {
  TextLayout layout;
  FontLibrary& fonts = FontLibrary::Instance();
  std::vector<Char> chars = ReadChars(text, s);
  const Rect& r = s.rect;
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  const float spacing = s.lineSpacing;

  for (const Line& l : BreakLines(chars, false, 0.0f))
    layout.preferredWidth = std::max(layout.preferredWidth, LineWidth(chars, l.begin, l.end));

  std::vector<Line> lines = BreakLines(chars, wrap, std::max(0.0f, r.width));
  struct Metrics {
    float ascent, height;
  };
  std::vector<Metrics> metrics;
  float total = 0.0f;
  const FontMetrics baseMetrics = fonts.Metrics(s.fontFamily, s.fontStyle, s.fontSize);
  for (const Line& l : lines) {
    float ascent = 0.0f, skip = 0.0f;
    bool any = false;
    for (size_t i = l.begin; i < l.end; ++i) {
      FontMetrics m = fonts.Metrics(s.fontFamily, chars[i].style, chars[i].size);
      ascent = std::max(ascent, static_cast<float>(m.ascent));
      skip = std::max(skip, static_cast<float>(m.lineSkip));
      any = true;
    }
    // A blank line has no characters to measure and takes the base font's height.
    if (!any) {
      ascent = static_cast<float>(baseMetrics.ascent);
      skip = static_cast<float>(baseMetrics.lineSkip);
    }
    metrics.push_back({ascent, skip * spacing});
    total += skip * spacing;
  }
  layout.totalLines = static_cast<int>(lines.size());
  layout.preferredHeight = total;

  // Lines that do not fit the rectangle's height are cut when truncating.
  size_t shown = lines.size();
  // Lines are kept from the first on until one does not fit. At height 40 with lines of 16, two
  // are shown, since 48 exceeds 40; the small tolerance absorbs float rounding.
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    float h = 0.0f;
    shown = 0;
    for (const Metrics& m : metrics) {
      if (h + m.height > r.height + 0.001f) break;
      h += m.height;
      ++shown;
    }
  }
  float shownHeight = 0.0f;
  for (size_t i = 0; i < shown; ++i) shownHeight += metrics[i].height;
  layout.height = shownHeight;

  const int anchor = static_cast<int>(s.alignment);
  // This relies on TextAnchor being numbered row by row: LowerCenter is 7, giving row 2 and column
  // 1.
  const int row = anchor / 3, column = anchor % 3;
  float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + shownHeight * 0.5f : r.yMin() + shownHeight;

  // Cut lines still add their glyphs, marked not visible, but get no entry in layout.lines, so a
  // glyph's line index can lie beyond that list.
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    const bool visibleLine = li < shown;
    LaidLine laid;
    laid.firstGlyph = static_cast<int>(layout.glyphs.size());
    laid.width = LineWidth(chars, l.begin, l.end);
    laid.x = column == 0 ? r.xMin() : column == 1 ? r.center().x - laid.width * 0.5f : r.xMax() - laid.width;
    laid.top = top;
    laid.height = metrics[li].height;
    laid.baseline = top - metrics[li].ascent;
    float pen = laid.x;
    for (size_t i = l.begin; i < l.end; ++i) {
      const Char& c = chars[i];
      LaidGlyph g;
      g.codePoint = c.cp;
      g.sourceIndex = c.source;
      g.x = pen;
      g.baseline = laid.baseline;
      g.advance = c.advance;
      g.size = c.size;
      g.style = c.style;
      g.color = c.color;
      g.line = static_cast<int>(li);
      g.visible = visibleLine && !IsSpace(c.cp);
      layout.glyphs.push_back(g);
      pen += c.advance;
    }
    laid.glyphCount = static_cast<int>(layout.glyphs.size()) - laid.firstGlyph;
    if (visibleLine) {
      layout.lines.push_back(laid);
      layout.width = std::max(layout.width, laid.width);
      top -= metrics[li].height;
    }
  }
  return layout;
}

}  // namespace engine
