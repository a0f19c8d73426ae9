/*
 * Turns values into JSON text, either through the free functions that format one number or string,
 * or through JsonTextWriter, which appends to out_ and places commas, line breaks and indents
 * itself. The writer keeps one item count for each open container in counts_, and afterName_ marks
 * that a name was just written and its value is due. BeforeValue reads both ahead of a name or
 * value, so it has to run before the text of that item is appended. Strings pass through
 * WriteEscaped, which copies plain runs in blocks and leaves the rest to WriteSpecial.
 */
#include "engine/json/JsonTextWriter.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/text/NumberText.h"

namespace engine::json {

namespace {

// A number text without point or exponent would read back as an integer.
size_t WithPoint(char* text, size_t n) {
  // A text such as "5" becomes "5.0", while one holding a point or an 'E' is kept. The two bytes
  // are added past n, so the buffer needs room for them.
  for (size_t i = 0; i < n; ++i)
    if (text[i] == '.' || text[i] == 'E') return n;
  text[n] = '.';
  text[n + 1] = '0';
  return n + 2;
}

// Room for the number and the ".0".
constexpr size_t kNumberRoom = text::kNumberTextMax + 2;

size_t FloatText(char* buf, float value) {
  size_t n = text::FormatRoundTrip(buf, value, 7, 9);
  // Infinity and NaN get no ".0", as they are words rather than digits.
  return std::isfinite(value) ? WithPoint(buf, n) : n;
}

size_t DoubleText(char* buf, double value) {
  size_t n = text::FormatRoundTrip(buf, value, 15, 17);
  return std::isfinite(value) ? WithPoint(buf, n) : n;
}

// Bytes written as they are inside a string: printable ASCII but '"' and '\\'.
struct PlainTable {
  bool plain[256] = {};
  constexpr PlainTable() {
    // Control characters and bytes from 0x80 stay false from the initializer.
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  }
};
constexpr PlainTable kPlain;

// Where the first byte of the sixteen at p that is not plain lies (16 when
// all are). Bytes from 0x80 count as not plain: UTF-8 is checked apart.
unsigned StopsIn16(const unsigned char* p) {
#ifdef __SSE2__
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i control = _mm_set1_epi8(0x1F);
  __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
  // SSE2 compares bytes only as signed, so the unsigned maximum is used: 0x0A gives 0x1F and
  // matches, 0x41 stays 0x41 and does not.
  stops = _mm_or_si128(stops, _mm_cmpeq_epi8(_mm_max_epu8(v, control), control));
  // Bytes from 0x80 have their top bit set: movemask takes them too.
  return static_cast<unsigned>(_mm_movemask_epi8(stops)) | static_cast<unsigned>(_mm_movemask_epi8(v));
#else
  unsigned mask = 0;
  // Bit i stands for byte i, the same layout movemask gives.
  for (unsigned i = 0; i < 16; ++i)
    if (!kPlain.plain[p[i]]) mask |= 1u << i;
  return mask;
#endif
}

// Length of a well-formed UTF-8 sequence at p, or 0 when it is not one.
size_t SequenceLength(const unsigned char* p, size_t left) {
  unsigned char c = p[0];
  if (c < 0x80) return 1;
  size_t n;
  unsigned cp;
  // The leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 lie past
  // U+10FFFF. E2 82 AC starts with cp 2, then becomes 0x82 and finally 0x20AC.
  if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
  else return 0;
  if (left < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // Refuses values that a shorter sequence could hold, surrogates, and anything beyond Unicode's
  // range.
  if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return n;
}

char* WriteUnicodeEscape(char* out, unsigned cp) {
  static const char kHex[] = "0123456789abcdef";
  out[0] = '\\';
  out[1] = 'u';
  out[2] = kHex[(cp >> 12) & 15];
  out[3] = kHex[(cp >> 8) & 15];
  out[4] = kHex[(cp >> 4) & 15];
  out[5] = kHex[cp & 15];
  return out + 6;
}

char* WriteTwo(char* out, char a, char b) {
  out[0] = a;
  out[1] = b;
  return out + 2;
}

// One byte or sequence at p that is not plain ASCII; returns the bytes taken.
size_t WriteSpecial(char*& out, const unsigned char* p, size_t left) {
  // The result counts input bytes while out moves by the output bytes, and the two often differ: a
  // newline takes one and writes two, another control character takes one and writes six.
  unsigned char c = p[0];
  switch (c) {
    case '"': out = WriteTwo(out, '\\', '"'); return 1;
    case '\\': out = WriteTwo(out, '\\', '\\'); return 1;
    case '\b': out = WriteTwo(out, '\\', 'b'); return 1;
    case '\f': out = WriteTwo(out, '\\', 'f'); return 1;
    case '\n': out = WriteTwo(out, '\\', 'n'); return 1;
    case '\r': out = WriteTwo(out, '\\', 'r'); return 1;
    case '\t': out = WriteTwo(out, '\\', 't'); return 1;
    default: break;
  }
  if (c < 0x20) {
    out = WriteUnicodeEscape(out, c);
    return 1;
  }
  if (c < 0x80) {  // plain
    *out++ = static_cast<char>(c);
    return 1;
  }
  size_t n = SequenceLength(p, left);
  // U+0085, and below it U+2028 and U+2029, are valid UTF-8 but act as line breaks in some
  // readers, so they are written as escapes.
  if (n == 2 && c == 0xC2 && p[1] == 0x85) {
    out = WriteUnicodeEscape(out, 0x85);
  } else if (n == 3 && c == 0xE2 && p[1] == 0x80 && (p[2] == 0xA8 || p[2] == 0xA9)) {
    out = WriteUnicodeEscape(out, p[2] == 0xA8 ? 0x2028 : 0x2029);
  } else if (n == 0) {
    // Bytes that are not UTF-8 become U+FFFD, so the text always reads back.
    std::memcpy(out, "\xEF\xBF\xBD", 3);
    out += 3;
    // Only the one bad byte is taken, and the next is judged afresh: E2 82 followed by 'A' gives
    // two U+FFFD and then the 'A'.
    return 1;
  } else {
    std::memcpy(out, p, n);
    out += n;
  }
  return n;
}

}  // namespace

std::string FormatFloat(float value) {
  char buf[kNumberRoom];
  return std::string(buf, FloatText(buf, value));
}

std::string FormatDouble(double value) {
  char buf[kNumberRoom];
  return std::string(buf, DoubleText(buf, value));
}

char* WriteEscaped(char* out, std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = p + text.size();
  // Sixteen bytes at a time, stored whole (the room allows it) and kept up to
  // the first that is not plain; the last few through a padded copy.
  while (p < end) {
    unsigned stops;
    if (end - p >= 16) {
      std::memcpy(out, p, 16);
      stops = StopsIn16(p);
    } else {
      // The copy keeps the sixteen-byte load from reading past the end of the text.
      alignas(16) unsigned char last[16] = {};
      const size_t left = static_cast<size_t>(end - p);
      std::memcpy(last, p, left);
      std::memcpy(out, last, 16);
      // Marks the padding as stops, so the plain run cannot go beyond the text. With 5 plain bytes
      // left the lowest set bit is 5, both pointers advance by 5 and the loop ends.
      stops = StopsIn16(last) | (0xFFFFu << left);
    }
    if ((stops & 0xFFFF) == 0) {
      p += 16;
      out += 16;
      continue;
    }
    const unsigned plain = static_cast<unsigned>(__builtin_ctz(stops));
    p += plain;
    // Bytes stored beyond the plain run are overwritten by what comes next or lie past the
    // returned end.
    out += plain;
    if (p >= end) break;
    p += WriteSpecial(out, p, static_cast<size_t>(end - p));
  }
  return out;
}

void AppendEscaped(std::string& out, std::string_view text) {
  // In pieces through a buffer of the room the longest escape needs.
  constexpr size_t kPiece = 1024;
  char buffer[EscapedRoom(kPiece + 4)];
  while (!text.empty()) {
    size_t n = std::min(text.size(), kPiece);
    // Never cut a UTF-8 sequence: back up over continuation bytes (at most 3).
    if (n < text.size()) {
      size_t cut = n;
      while (cut > n - 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      // If a three-byte sequence starts at 1023, cut moves from 1024 to 1023 and the whole
      // sequence goes into the next piece. If three steps back still find a continuation byte, the
      // text is not UTF-8 there and the piece keeps its full size.
      if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80) n = cut;
    }
    out.append(buffer, WriteEscaped(buffer, text.substr(0, n)));
    text.remove_prefix(n);
  }
}

char* WriteFloatValue(char* out, float value) {
  // The 2 is for the quotes around a value that is not finite, which JSON has no number for.
  static_assert(kNumberValueRoom >= kNumberRoom + 2);
  if (std::isfinite(value)) return out + FloatText(out, value);
  *out = '"';
  out += 1 + FloatText(out + 1, value);
  *out = '"';
  return out + 1;
}

char* WriteDoubleValue(char* out, double value) {
  if (std::isfinite(value)) return out + DoubleText(out, value);
  *out = '"';
  out += 1 + DoubleText(out + 1, value);
  *out = '"';
  return out + 1;
}

// Expects text without white space between tokens, since any found there would be copied along
// with the new line breaks.
std::string IndentedText(std::string_view compact) {
  std::string out;
  out.reserve(compact.size() * 2);
  size_t depth = 0;
  auto newLine = [&] {
    out.push_back('\n');
    out.append(depth * 2, ' ');
  };
  for (size_t i = 0; i < compact.size(); ++i) {
    char c = compact[i];
    switch (c) {
      case '"': {
        // A string whole, escapes included.
        size_t j = i + 1;
        while (j < compact.size() && compact[j] != '"') j += compact[j] == '\\' ? 2 : 1;
        // A string without its closing quote, or ending in a backslash, can carry j past the end;
        // it is then copied up to the last byte.
        j = std::min(j, compact.size() - 1);
        out.append(compact.substr(i, j - i + 1));
        i = j;
        break;
      }
      case '{':
      case '[':
        out.push_back(c);
        // An empty container stays on one line as "{}" or "[]". Its closing bracket is consumed
        // here, so depth is neither raised nor lowered for it.
        if (i + 1 < compact.size() && (compact[i + 1] == '}' || compact[i + 1] == ']')) {
          out.push_back(compact[++i]);
          break;
        }
        ++depth;
        newLine();
        break;
      case '}':
      case ']':
        // Keeps the unsigned depth from wrapping around when a bracket closes nothing.
        if (depth > 0) --depth;
        newLine();
        out.push_back(c);
        break;
      case ',':
        out.push_back(c);
        newLine();
        break;
      case ':':
        out += ": ";
        break;
      default:
        out.push_back(c);
        break;
    }
  }
  return out;
}

JsonTextWriter::JsonTextWriter(bool indented) : indented_(indented) {}

std::string JsonTextWriter::TakeText() {
  std::string text = std::move(out_);
  // A moved-from string has no specified content, so it is cleared before the writer starts on
  // another text.
  out_.clear();
  counts_.clear();
  afterName_ = false;
  return text;
}

void JsonTextWriter::Grow(size_t extra) {
  // With capacity 100, size 100 and 1000 more bytes wanted, this reserves 1100; for small
  // additions the fourfold capacity wins, which keeps reallocations rare.
  out_.reserve(std::max(out_.capacity() * 4, out_.size() + extra));
}

void JsonTextWriter::NewLine() {
  out_.push_back('\n');
  out_.append(counts_.size() * 2, ' ');
}

void JsonTextWriter::BeforeValue() {
  // The comma and line break came before the name, and the name was already counted as the item.
  if (afterName_) {
    afterName_ = false;
    return;
  }
  if (counts_.empty()) return;
  // The old count decides: in {"a":1,"b":2} the first name finds 0 and writes no comma, the second
  // finds 1 and does.
  if (counts_.back()++ > 0) out_.push_back(',');
  if (indented_) NewLine();
}

void JsonTextWriter::StartObject() {
  // Has to come before the push, as it must count this object in its parent and not in itself.
  BeforeValue();
  out_.push_back('{');
  counts_.push_back(0);
}

void JsonTextWriter::EndObject() {
  int count = counts_.empty() ? 0 : counts_.back();
  // Popped before NewLine, so the closing bracket is indented like the line that opened the
  // object.
  if (!counts_.empty()) counts_.pop_back();
  if (indented_ && count > 0) NewLine();
  out_.push_back('}');
}

void JsonTextWriter::StartArray() {
  BeforeValue();
  out_.push_back('[');
  counts_.push_back(0);
}

void JsonTextWriter::EndArray() {
  int count = counts_.empty() ? 0 : counts_.back();
  if (!counts_.empty()) counts_.pop_back();
  if (indented_ && count > 0) NewLine();
  out_.push_back(']');
}

void JsonTextWriter::PropertyName(std::string_view name) {
  Room(name.size() + 8);
  BeforeValue();
  out_.push_back('"');
  AppendEscaped(out_, name);
  out_ += indented_ ? "\": " : "\":";
  afterName_ = true;
}

// The name is copied as it is, so the caller must have escaped it already.
void JsonTextWriter::EscapedPropertyName(std::string_view escaped) {
  Room(escaped.size() + 8);
  BeforeValue();
  out_.push_back('"');
  out_.append(escaped);
  out_ += indented_ ? "\": " : "\":";
  afterName_ = true;
}

void JsonTextWriter::String(std::string_view value) {
  Room(value.size() + 8);
  BeforeValue();
  out_.push_back('"');
  AppendEscaped(out_, value);
  out_.push_back('"');
}

void JsonTextWriter::Integer(int64_t value) {
  Room(24);
  BeforeValue();
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion always fits.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, r.ptr);
}

void JsonTextWriter::RawNumber(std::string_view digits) {
  // Written unquoted, so anything but an integer's digits would break the text.
  size_t sign = !digits.empty() && digits[0] == '-' ? 1 : 0;
  // Refuses an empty text and a lone minus sign.
  bool ok = digits.size() > sign;
  for (size_t i = sign; ok && i < digits.size(); ++i) ok = digits[i] >= '0' && digits[i] <= '9';
  // Thrown before BeforeValue, so a refused number leaves no stray comma or changed count.
  if (!ok) throw std::invalid_argument("not an integer's digits: " + std::string(digits));
  BeforeValue();
  out_.append(digits);
}

void JsonTextWriter::Float(float value) {
  char buf[kNumberRoom];
  size_t n = FloatText(buf, value);
  // String calls BeforeValue itself, so this returns first; otherwise the item would be counted
  // twice.
  if (!std::isfinite(value)) return String(std::string_view(buf, n));
  Room(n + 4);
  BeforeValue();
  out_.append(buf, n);
}

void JsonTextWriter::Double(double value) {
  char buf[kNumberRoom];
  size_t n = DoubleText(buf, value);
  // Infinity and NaN become quoted strings here as well, while a whole number such as 3 is written
  // as 3.0.
  if (!std::isfinite(value)) return String(std::string_view(buf, n));
  Room(n + 4);
  BeforeValue();
  out_.append(buf, n);
}

void JsonTextWriter::Boolean(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonTextWriter::Null() {
  BeforeValue();
  out_ += "null";
}

}  // namespace engine::json
