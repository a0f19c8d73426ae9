/*
 * Turns marked-up text into styled runs in three steps: Tokenize splits it into literals and
 * possible tags, Parse pairs opening and closing tags, and a last pass emits text while a stack
 * tracks the current style. Tags without a partner are emitted as text. Separately, Literal hides
 * special characters behind private-use code points, and Shown and Unliteral bring them back once
 * the markup has been read.
 */
#include "engine/ui/text/RichText.h"

#include <cctype>
#include <utility>

#include "engine/text/TextHelpers.h"
#include "engine/text/Utf.h"

namespace engine {

namespace {

enum class TagKind { Bold, Italic, Color, Size };

// The byte range of a tag includes its angle brackets, so an unmatched one can be put back into
// the text unchanged. Colour and size are filled in for opening tags only.
struct Token {
  bool isTag = false;
  bool closing = false;
  TagKind kind = TagKind::Bold;
  std::optional<Color32> color;
  int size = 0;
  size_t begin = 0, end = 0;  // source bytes
  bool matched = false;
};

// Returns -1 for a character that is not a hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  Color32 color;
};

// Names are in lower case because ParseColor lowers its input before comparing.
constexpr NamedColor kNamed[] = {
    {"aqua", {0, 255, 255, 255}},     {"black", {0, 0, 0, 255}},        {"blue", {0, 0, 255, 255}},
    {"brown", {165, 42, 42, 255}},    {"cyan", {0, 255, 255, 255}},     {"darkblue", {0, 0, 160, 255}},
    {"fuchsia", {255, 0, 255, 255}},  {"green", {0, 128, 0, 255}},      {"grey", {128, 128, 128, 255}},
    {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},    {"magenta", {255, 0, 255, 255}},
    {"maroon", {128, 0, 0, 255}},     {"navy", {0, 0, 128, 255}},       {"olive", {128, 128, 0, 255}},
    {"orange", {255, 165, 0, 255}},   {"purple", {128, 0, 128, 255}},   {"red", {255, 0, 0, 255}},
    {"silver", {192, 192, 192, 255}}, {"teal", {0, 128, 128, 255}},     {"white", {255, 255, 255, 255}},
    {"yellow", {255, 255, 0, 255}},
};

std::optional<int> ParseSize(std::string_view v) {
  // Four digits are enough for 1000 and keep the sum far from overflow. Leading zeros pass, so
  // "0012" is 12.
  if (v.empty() || v.size() > 4) return std::nullopt;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 1000) return std::nullopt;
  return n;
}

// The tag between '<' and '>', or none when it is not one.
std::optional<Token> ReadTag(std::string_view body) {
  // Names are compared exactly, without trimming or case folding, so "B" or "b " is not a tag.
  Token t;
  t.isTag = true;
  if (body == "b" || body == "/b") {
    t.kind = TagKind::Bold;
    t.closing = body[0] == '/';
    return t;
  }
  if (body == "i" || body == "/i") {
    t.kind = TagKind::Italic;
    t.closing = body[0] == '/';
    return t;
  }
  if (body == "/color") {
    t.kind = TagKind::Color;
    t.closing = true;
    return t;
  }
  if (body == "/size") {
    t.kind = TagKind::Size;
    t.closing = true;
    return t;
  }
  if (body.starts_with("color=")) {
    t.kind = TagKind::Color;
    t.color = RichText::ParseColor(body.substr(6));
    if (!t.color) return std::nullopt;
    return t;
  }
  if (body.starts_with("size=")) {
    t.kind = TagKind::Size;
    auto n = ParseSize(body.substr(5));
    if (!n) return std::nullopt;
    t.size = *n;
    return t;
  }
  return std::nullopt;
}

// The tokens cover the text in order without gaps: "a<b>c" gives a literal 0 to 1, a tag 1 to 4
// and a literal 4 to 5.
std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  size_t pos = 0, literalStart = 0;
  auto flushLiteral = [&](size_t upTo) {
    if (upTo > literalStart) {
      Token lit;
      lit.begin = literalStart;
      lit.end = upTo;
      tokens.push_back(lit);
    }
  };
  while (pos < text.size()) {
    if (text[pos] != '<') {
      ++pos;
      continue;
    }
    size_t close = text.find_first_of("<>", pos + 1);
    // Another '<' before the '>' makes this one plain text. In "<<b>" the first is a literal and
    // the second starts the tag.
    if (close == std::string_view::npos || text[close] == '<') {
      ++pos;
      continue;
    }
    auto tag = ReadTag(text.substr(pos + 1, close - pos - 1));
    if (!tag) {
      // Only the '<' is stepped over and literalStart stays, so the rejected tag becomes part of
      // the running literal.
      ++pos;
      continue;
    }
    flushLiteral(pos);
    tag->begin = pos;
    tag->end = close + 1;
    tokens.push_back(*tag);
    pos = close + 1;
    literalStart = pos;
  }
  flushLiteral(text.size());
  return tokens;
}

}  // namespace

std::optional<Color32> RichText::ParseColor(std::string_view v) {
  if (!v.empty() && v[0] == '#') {
    // Only 7 or 9 characters pass, so the digits come in whole pairs and v[i + 1] below stays in
    // range.
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    // Alpha starts at 255 for the six-digit form; "#FF000080" overwrites it with 128.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 1, b = 0; i < v.size(); i += 2, ++b) {
      int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes[b] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  std::string lower = text::AsciiToLower(v);
  for (const NamedColor& n : kNamed) {
    if (lower == n.name) return n.color;
  }
  return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, bool richText) {
  std::vector<TextRun> runs;
  if (!richText) {
    if (!text.empty()) runs.push_back({std::string(text), {}, 0});
    return runs;
  }
  std::vector<Token> tokens = Tokenize(text);
  // A closing tag closes the innermost open tag of its kind only when that is
  // the innermost open tag of all; anything else stays as text.
  std::vector<size_t> open;
  // In "<b><i>x</b></i>" the </b> meets an open <i> and stays text, </i> closes <i>, and <b> is
  // left open. The result is a plain "<b>" and an italic "x</b>".
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (!t.isTag) continue;
    if (!t.closing) {
      open.push_back(i);
    } else if (!open.empty() && tokens[open.back()].kind == t.kind) {
      tokens[open.back()].matched = true;
      t.matched = true;
      open.pop_back();
    }
  }
  // The bottom entry is the plain style. Matched tags come in nested pairs, so a closing tag never
  // pops it.
  std::vector<TextStyle> styles{TextStyle{}};
  auto append = [&](size_t begin, size_t end) {
    if (end <= begin) return;
    const TextStyle& style = styles.back();
    // Runs join only when they also touch in the source, so a byte's offset within a run plus
    // sourceOffset is its place in the markup. "a<b></b>b" therefore gives two plain runs, at 0
    // and 8.
    if (!runs.empty() && runs.back().style == style && runs.back().sourceOffset + runs.back().text.size() == begin) {
      runs.back().text.append(text.substr(begin, end - begin));
    } else {
      runs.push_back({std::string(text.substr(begin, end - begin)), style, begin});
    }
  };
  for (const Token& t : tokens) {
    if (!t.isTag || !t.matched) {
      append(t.begin, t.end);
      continue;
    }
    if (t.closing) {
      styles.pop_back();
      continue;
    }
    // Starts from the enclosing style, so nested tags add up and an inner colour or size replaces
    // the outer one until it closes.
    TextStyle s = styles.back();
    switch (t.kind) {
      case TagKind::Bold: s.bold = true; break;
      case TagKind::Italic: s.italic = true; break;
      case TagKind::Color: s.color = t.color; break;
      case TagKind::Size: s.size = t.size; break;
    }
    styles.push_back(s);
  }
  return runs;
}

std::string RichText::PlainText(std::string_view text) {
  std::string out;
  for (const TextRun& r : Parse(text)) out += r.text;
  return Unliteral(out);
}

namespace {

// Private-use code points: U+E000 plus the ASCII code of the character.
constexpr char32_t kStandInBase = 0xE000;

bool IsStandIn(char32_t c) {
  return c == kStandInBase + U'{' || c == kStandInBase + U'}' || c == kStandInBase + U'<';
}

}  // namespace

std::string RichText::Literal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '{' || c == '}' || c == '<') {
      text::AppendUtf8(out, kStandInBase + static_cast<char32_t>(c));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

char32_t RichText::Shown(char32_t c) { return IsStandIn(c) ? c - kStandInBase : c; }

std::string RichText::Unliteral(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t at = pos;
    char32_t cp = 0;
    if (!text::NextCodePoint(text, pos, cp)) {
      // Not UTF-8 from here on: kept byte for byte.
      out.append(text.substr(at));
      break;
    }
    if (IsStandIn(cp)) {
      out.push_back(static_cast<char>(Shown(cp)));
    } else {
      // Copies the source bytes of the character as they are, without encoding it again.
      out.append(text.substr(at, pos - at));
    }
  }
  return out;
}

}  // namespace engine
