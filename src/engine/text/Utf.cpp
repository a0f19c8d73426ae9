/*
 * Converts between UTF-8 and UTF-16 and turns UTF-16 unit positions into byte offsets.
 * NextCodePoint is the one decoder: the conversion, the length and the index search all step
 * through the text with it, so they agree on how malformed bytes count. AppendUtf8 is the encoder
 * that Utf16ToUtf8 feeds.
 */
#include "engine/text/Utf.h"

namespace engine::text {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

bool NextCodePoint(std::string_view utf8, size_t& pos, char32_t& codePoint) {
  if (pos >= utf8.size()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data()) + pos;
  size_t left = utf8.size() - pos;
  unsigned char c = p[0];
  size_t n;
  char32_t cp;
  if (c < 0x80) {
    codePoint = c;
    ++pos;
    return true;
  }
  // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards would pass U+10FFFF, so these
  // and stray continuation bytes end up with n = 0.
  if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
  else n = 0, cp = 0;
  // The length is checked before the loop, so a sequence cut off by the end of the text is never
  // read past it.
  bool ok = n != 0 && left >= n;
  for (size_t i = 1; ok && i < n; ++i) {
    ok = (p[i] & 0xC0) == 0x80;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if (ok && ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
    ok = false;
  if (!ok) {
    codePoint = kReplacement;
    // Only one byte is skipped, so a good character after a broken lead byte survives: E2 41 gives
    // U+FFFD, then "A".
    ++pos;
    return true;
  }
  codePoint = cp;
  pos += n;
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  char32_t cp;
  while (NextCodePoint(utf8, pos, cp)) {
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      // U+1F600 leaves 0xF600: the upper ten bits (0x3D) give D83D, the lower ten (0x200) give
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD
    }
  }
  return out;
}

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  size_t pos = 0;
  char32_t cp;
  while (NextCodePoint(utf8, pos, cp)) units += cp >= 0x10000 ? 2 : 1;
  return units;
}

size_t Utf8OffsetOfUtf16Index(std::string_view utf8, size_t index) {
  size_t units = 0;
  size_t pos = 0;
  char32_t cp;
  while (pos < utf8.size()) {
    size_t start = pos;
    NextCodePoint(utf8, pos, cp);
    units += cp >= 0x10000 ? 2 : 1;
    // With a one-unit character before a pair, index 2 is the pair's second half: units goes from
    // 1 to 3, and the pair's start is returned.
    if (units > index) return start;
  }
  return utf8.size();
}

std::string_view Utf16Substring(std::string_view utf8, size_t start, size_t length) {
  size_t begin = Utf8OffsetOfUtf16Index(utf8, start);
  std::string_view rest = utf8.substr(begin);
  // A text never has more UTF-16 units than bytes, so a length of at least the byte count takes
  // the rest without a scan.
  size_t end = length >= rest.size() ? rest.size() : Utf8OffsetOfUtf16Index(rest, length);
  return rest.substr(0, end);
}

}  // namespace engine::text
