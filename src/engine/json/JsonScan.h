#pragma once
// Scanners of JSON text shared by the token reader's fast path and the
// record reader's: each accepts only what it is sure of (well-formed UTF-8
// strings, numbers of JSON's form within the limits below) and says false
// for anything else, which the caller then leaves to the exact reader.
// Inline: they run for every string and number read.
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/text/Utf.h"

namespace engine::json::scan {

// Numbers whose digits could make RapidJSON's own number check refuse them
// ("Number too big") are left to the exact reader.
constexpr size_t kMaxFastIntegerDigits = 300;
constexpr int kMaxFastExponent = 300;

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool IsWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Whether the text is well-formed UTF-8 (surrogates and overlong forms not).
inline bool IsUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    // Eight ASCII bytes at a time.
    if (i + 8 <= size) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
    else return false;
    if (size - i < n) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += n;
  }
  return true;
}

inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" escape at text[i] (the backslash), or -1.
inline int32_t EscapedUnit(const char* text, size_t size, size_t i) {
  if (i + 6 > size || text[i] != '\\' || text[i + 1] != 'u') return -1;
  int32_t unit = 0;
  for (size_t k = 2; k < 6; ++k) {
    int d = HexDigit(text[i + k]);
    if (d < 0) return -1;
    unit = unit * 16 + d;
  }
  return unit;
}

// Too small gives zero, too large infinity, as strtod does.
inline double ParseFloat(const char* begin, const char* end) {
  double value = 0;
  auto r = std::from_chars(begin, end, value);
  if (r.ec == std::errc::result_out_of_range) {
    std::string_view text(begin, static_cast<size_t>(end - begin));
    size_t e = text.find_first_of("eE");
    bool tiny = e != std::string_view::npos && text[e + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    if (text[0] == '-') value = -value;
  }
  return value;
}

// The digits of a JSON integer (the form already checked); false when they
// do not fit in 64 bits, with value 0.
inline bool ParseInteger(const char* text, size_t length, int64_t& value) {
  bool negative = text[0] == '-';
  size_t i = negative ? 1 : 0;
  if (length - i <= 18) {
    // Up to 18 digits always fit.
    uint64_t v = 0;
    for (; i < length; ++i) v = v * 10 + static_cast<uint64_t>(text[i] - '0');
    value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return true;
  }
  auto r = std::from_chars(text, text + length, value);
  if (r.ec == std::errc()) return true;
  value = 0;
  return false;
}

// Whether text is all the decimal digits of a 32-bit integer, with a minus
// sign or none (the keys of maps keyed by integers).
inline bool IsInt32(std::string_view text) {
  int32_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  return !text.empty() && ec == std::errc() && p == end;
}

// Bit 7 of each byte of the result is set where the byte of word is zero
// (the lowest set one is exact; higher ones may be false alarms).
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;
inline uint64_t ZeroBytes(uint64_t word) { return (word - kOnes) & ~word & kHighs; }

// Offset of the first quotation mark, backslash or control character at or
// after i, or size. Bit 7 of high is set when a byte on the way is not ASCII.
inline size_t FindStringStop(const char* s, size_t i, size_t size, uint64_t& high) {
#ifdef __SSE2__
  // Sixteen bytes at a time: a byte stops the run when it is '"', '\\' or
  // at most 0x1F.
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i control = _mm_set1_epi8(0x1F);
  while (i + 16 <= size) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                 _mm_cmpeq_epi8(_mm_max_epu8(v, control), control));
    unsigned stopMask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    unsigned highMask = static_cast<unsigned>(_mm_movemask_epi8(v));
    if (stopMask) {
      unsigned at = static_cast<unsigned>(__builtin_ctz(stopMask));
      // Only the bytes before the stop count.
      if (highMask & ((1u << at) - 1)) high |= 0x80;
      return i + at;
    }
    if (highMask) high |= 0x80;
    i += 16;
  }
#endif
  while (i + 8 <= size) {
    uint64_t word;
    std::memcpy(&word, s + i, 8);
    uint64_t stops = ZeroBytes(word ^ (kOnes * '"')) | ZeroBytes(word ^ (kOnes * '\\')) |
                     ((word - kOnes * 0x20) & ~word & kHighs);
    if (stops) {
      size_t at = static_cast<size_t>(__builtin_ctzll(stops) / 8);
      // Only the bytes before the stop count.
      if (at) high |= word & (kHighs >> (8 * (8 - at)));
      return i + at;
    }
    high |= word & kHighs;
    i += 8;
  }
  while (i < size) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\' || c < 0x20) return i;
    high |= c & 0x80;
    ++i;
  }
  return size;
}

// The string whose opening quote is at s[i]: its unescaped text in out (a
// view of s, or of scratch when it has escapes), the offset just past the
// closing quote in end.
inline bool ScanString(const char* s, size_t size, size_t i, std::string& scratch, std::string_view& out,
                       size_t& end) {
  size_t begin = i + 1;
  uint64_t high = 0;
  size_t stop = FindStringStop(s, begin, size, high);
  if (stop >= size) return false;
  if (s[stop] == '"') {
    if (high && !IsUtf8(std::string_view(s + begin, stop - begin))) return false;
    out = std::string_view(s + begin, stop - begin);
    end = stop + 1;
    return true;
  }
  if (s[stop] != '\\') return false;
  scratch.assign(s + begin, stop - begin);
  size_t k = stop;
  while (true) {
    if (k >= size) return false;
    char c = s[k];
    if (c == '"') break;
    if (c != '\\') {
      size_t next = FindStringStop(s, k, size, high);
      if (next >= size) return false;
      if (next == k) return false;  // a control character
      scratch.append(s + k, next - k);
      k = next;
      continue;
    }
    if (k + 1 >= size) return false;
    switch (s[k + 1]) {
      case '"': scratch.push_back('"'); break;
      case '\\': scratch.push_back('\\'); break;
      case '/': scratch.push_back('/'); break;
      case 'b': scratch.push_back('\b'); break;
      case 'f': scratch.push_back('\f'); break;
      case 'n': scratch.push_back('\n'); break;
      case 'r': scratch.push_back('\r'); break;
      case 't': scratch.push_back('\t'); break;
      case 'u': {
        int32_t unit = EscapedUnit(s, size, k);
        if (unit < 0) return false;
        uint32_t cp = static_cast<uint32_t>(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          int32_t low = EscapedUnit(s, size, k + 6);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            cp = 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
            k += 6;
          } else {
            cp = 0xFFFD;  // as the exact reader reads an unpaired surrogate
          }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
          cp = 0xFFFD;
        }
        text::AppendUtf8(scratch, cp);
        k += 6;
        continue;
      }
      default: return false;
    }
    k += 2;
  }
  if (high && !IsUtf8(std::string_view(s + begin, k - begin))) return false;
  out = scratch;
  end = k + 1;
  return true;
}

// A number starting at s[i], checked against JSON's form; end just past it;
// isFloat for a fraction or an exponent.
inline bool ScanNumber(const char* s, size_t size, size_t i, size_t& end, bool& isFloat) {
  size_t k = i;
  if (s[k] == '-') ++k;
  if (k >= size) return false;
  if (s[k] == '0') {
    ++k;
  } else if (s[k] >= '1' && s[k] <= '9') {
    size_t first = k;
    while (k < size && IsDigit(s[k])) ++k;
    if (k - first > kMaxFastIntegerDigits) return false;
  } else {
    return false;
  }
  isFloat = false;
  if (k < size && s[k] == '.') {
    ++k;
    if (k >= size || !IsDigit(s[k])) return false;
    while (k < size && IsDigit(s[k])) ++k;
    isFloat = true;
  }
  if (k < size && (s[k] == 'e' || s[k] == 'E')) {
    ++k;
    bool minus = false;
    if (k < size && (s[k] == '+' || s[k] == '-')) minus = s[k++] == '-';
    if (k >= size || !IsDigit(s[k])) return false;
    int exponent = 0;
    while (k < size && IsDigit(s[k])) {
      if (exponent <= kMaxFastExponent) exponent = exponent * 10 + (s[k] - '0');
      ++k;
    }
    if (!minus && exponent > kMaxFastExponent) return false;
    isFloat = true;
  }
  end = k;
  return true;
}

}  // namespace engine::json::scan
