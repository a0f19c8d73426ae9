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
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  }
};
constexpr PlainTable kPlain;

// Whether eight bytes are all plain: none below 0x20, none '"' or '\\', none
// from 0x80 (a zero-byte test per condition, exact for "any").
bool PlainWord(const unsigned char* p) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  uint64_t w;
  std::memcpy(&w, p, 8);
  uint64_t quote = w ^ (kOnes * '"');
  uint64_t backslash = w ^ (kOnes * '\\');
  uint64_t found = ((w - kOnes * 0x20) & ~w) | ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | w;
  return (found & kHighs) == 0;
}

// How many of the sixteen bytes at p, from the first, are plain.
size_t PlainRun16(const unsigned char* p) {
#ifdef __SSE2__
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i control = _mm_set1_epi8(0x1F);
  __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
  stops = _mm_or_si128(stops, _mm_cmpeq_epi8(_mm_max_epu8(v, control), control));
  // Bytes from 0x80 have their top bit set: movemask takes them too.
  unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops)) | static_cast<unsigned>(_mm_movemask_epi8(v));
  return mask ? static_cast<size_t>(__builtin_ctz(mask)) : 16;
#else
  size_t n = 0;
  while (n < 16 && kPlain.plain[p[n]]) ++n;
  return n;
#endif
}

// Length of a well-formed UTF-8 sequence at p, or 0 when it is not one.
size_t SequenceLength(const unsigned char* p, size_t left) {
  unsigned char c = p[0];
  if (c < 0x80) return 1;
  size_t n;
  unsigned cp;
  if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
  else return 0;
  if (left < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return n;
}

void AppendUnicodeEscape(std::string& out, unsigned cp) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\u";
  out.push_back(kHex[(cp >> 12) & 15]);
  out.push_back(kHex[(cp >> 8) & 15]);
  out.push_back(kHex[(cp >> 4) & 15]);
  out.push_back(kHex[cp & 15]);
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

void AppendEscaped(std::string& out, std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    // A run of bytes that go as they are: printable ASCII and well-formed
    // UTF-8 other than the three line-break characters that are escaped.
    size_t start = i;
    while (i < size) {
      if (i + 16 <= size) {
        size_t plain = PlainRun16(p + i);
        i += plain;
        if (plain == 16) continue;
      }
      if (i + 8 <= size && PlainWord(p + i)) {
        i += 8;
        continue;
      }
      unsigned char c = p[i];
      if (kPlain.plain[c]) {
        ++i;
        continue;
      }
      if (c < 0x80) break;
      size_t n = SequenceLength(p + i, size - i);
      if (n == 0 || (n == 2 && c == 0xC2 && p[i + 1] == 0x85) ||
          (n == 3 && c == 0xE2 && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9)))
        break;
      i += n;
    }
    if (i > start) out.append(text.data() + start, i - start);
    if (i >= size) break;

    unsigned char c = p[i];
    switch (c) {
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      case '\b': out += "\\b"; ++i; continue;
      case '\f': out += "\\f"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      default: break;
    }
    if (c < 0x20) {
      AppendUnicodeEscape(out, c);
      ++i;
      continue;
    }
    size_t n = SequenceLength(p + i, size - i);
    if (n == 2) {  // U+0085
      AppendUnicodeEscape(out, 0x85);
      i += 2;
    } else if (n == 3) {  // U+2028 or U+2029
      AppendUnicodeEscape(out, p[i + 2] == 0xA8 ? 0x2028 : 0x2029);
      i += 3;
    } else {
      // Bytes that are not UTF-8 become U+FFFD, so the text always reads back.
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
}

JsonTextWriter::JsonTextWriter(bool indented) : indented_(indented) {}

std::string JsonTextWriter::TakeText() {
  std::string text = std::move(out_);
  out_.clear();
  counts_.clear();
  afterName_ = false;
  return text;
}

void JsonTextWriter::Grow(size_t extra) {
  out_.reserve(std::max(out_.capacity() * 4, out_.size() + extra));
}

void JsonTextWriter::NewLine() {
  out_.push_back('\n');
  out_.append(counts_.size() * 2, ' ');
}

void JsonTextWriter::BeforeValue() {
  if (afterName_) {
    afterName_ = false;
    return;
  }
  if (counts_.empty()) return;
  if (counts_.back()++ > 0) out_.push_back(',');
  if (indented_) NewLine();
}

void JsonTextWriter::StartObject() {
  BeforeValue();
  out_.push_back('{');
  counts_.push_back(0);
}

void JsonTextWriter::EndObject() {
  int count = counts_.empty() ? 0 : counts_.back();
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
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, r.ptr);
}

void JsonTextWriter::RawNumber(std::string_view digits) {
  // Written unquoted, so anything but an integer's digits would break the text.
  size_t sign = !digits.empty() && digits[0] == '-' ? 1 : 0;
  bool ok = digits.size() > sign;
  for (size_t i = sign; ok && i < digits.size(); ++i) ok = digits[i] >= '0' && digits[i] <= '9';
  if (!ok) throw std::invalid_argument("not an integer's digits: " + std::string(digits));
  BeforeValue();
  out_.append(digits);
}

void JsonTextWriter::Float(float value) {
  char buf[kNumberRoom];
  size_t n = FloatText(buf, value);
  if (!std::isfinite(value)) return String(std::string_view(buf, n));
  Room(n + 4);
  BeforeValue();
  out_.append(buf, n);
}

void JsonTextWriter::Double(double value) {
  char buf[kNumberRoom];
  size_t n = DoubleText(buf, value);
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
