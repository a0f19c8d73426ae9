/*
 * Checks the text functions against expected strings and, where one exists, an independent
 * implementation: iconv for UTF-8 to UTF-16 and strtod for the values of doubles. Tables pair an
 * input with its result, and an empty optional or a FormatException stands for refused input.
 * Non-ASCII text is written as byte escapes, so the expected bytes do not depend on the encoding
 * of the source.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/text/Format.h"
#include "engine/text/NumberText.h"
#include "engine/text/TextHelpers.h"
#include "engine/text/Utf.h"

namespace engine::text {
namespace {

// glibc's iconv as the outside oracle of UTF-8 to UTF-16.
std::u16string IconvUtf16(const std::string& utf8) {
  iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
  std::string in = utf8;
  // A UTF-8 byte yields at most two bytes of UTF-16, so four per byte is ample, and the extra 4
  // keep the buffer from being empty for empty input.
  std::string out(in.size() * 4 + 4, '\0');
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  EXPECT_NE(rc, static_cast<size_t>(-1));
  // iconv lowers dstLeft by what it wrote, so the difference is the length of the output.
  size_t bytes = out.size() - dstLeft;
  std::u16string units(bytes / 2, u'\0');
  // Puts units together low byte first, whatever the machine's own order: 2D 4E gives 0x4E2D. The
  // cast to unsigned char prevents sign extension of bytes from 0x80 up.
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) |
                                     (static_cast<unsigned char>(out[2 * i + 1]) << 8));
  return units;
}

TEST(UtfTest, ValidTextAgreesWithIconv) {
  std::mt19937 random(7);
  // Code points from every length class, surrogates left out.
  std::uniform_int_distribution<uint32_t> pick(0, 0x10FFFF);
  for (int round = 0; round < 200; ++round) {
    std::string utf8;
    for (int i = 0; i < 40; ++i) {
      uint32_t cp = pick(random);
      // Only about 1 in 17 picks lies below 0x10000, so the masks force three of four into the
      // ranges for one, two and three bytes; the fourth keeps the full range.
      if (i % 4 == 0) cp &= 0x7F;
      if (i % 4 == 1) cp &= 0x7FF;
      if (i % 4 == 2) cp &= 0xFFFF;
      // Surrogates have no valid UTF-8 form and iconv would reject them, so a space takes their
      // place.
      if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0x20;
      AppendUtf8(utf8, cp);
    }
    std::u16string expected = IconvUtf16(utf8);
    ASSERT_EQ(Utf8ToUtf16(utf8), expected);
    ASSERT_EQ(Utf16ToUtf8(expected), utf8);
    ASSERT_EQ(Utf16Length(utf8), expected.size());
  }
}

TEST(UtfTest, BadInputBecomesReplacementCharacters) {
  // In these cases a bad byte gives one U+FFFD of its own: the two bytes of the truncated sequence
  // give two. The literal is split before "b" because a hex escape would take it as another digit.
  struct Case { const char* name; std::string utf8; std::u16string utf16; } cases[] = {
      {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
      {"truncated", "\xE4\xB8", u"\uFFFD\uFFFD"},
      {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"NUL kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;
  EXPECT_EQ(Utf16ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");
  // Both halves of a pair, but in the wrong order, so neither finds its partner.
  EXPECT_EQ(Utf16ToUtf8(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(UtfTest, Utf16UnitsAndSubstrings) {
  const std::string text = "a\xF0\x9F\x98\x80\xE4\xB8\xAD" "b";  // a, emoji, CJK, b
  EXPECT_EQ(Utf16Length(text), 5u);
  EXPECT_EQ(Utf16Length(""), 0u);
  // Start and length count UTF-16 units: a is unit 0, the emoji units 1 and 2, the CJK character
  // 3, b 4. A length past the end is cut, and a start at or past the end gives an empty string.
  struct Case { size_t start, length; std::string part; } cases[] = {
      {0, 1, "a"}, {1, 2, "\xF0\x9F\x98\x80"}, {0, 2, "a"},  // half a pair is left out
      {3, 1, "\xE4\xB8\xAD"}, {3, 99, "\xE4\xB8\xAD" "b"}, {5, 1, ""}, {9, 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16Substring(text, c.start, c.length), c.part) << c.start;
  size_t pos = 0;
  char32_t cp;
  std::u32string points;
  while (NextCodePoint(text, pos, cp)) points.push_back(cp);
  EXPECT_EQ(points, (std::u32string{U'a', U'\U0001F600', U'\u4E2D', U'b'}));
}

TEST(FormatTest, Placeholders) {
  EXPECT_EQ(Format("S{0:00}E{1:00}", 1, 2), "S01E02");
  EXPECT_EQ(Format("S{0:00}E{1:00}", 12, 345), "S12E345");
  EXPECT_EQ(Format("{0:000}", 7), "007");
  // The zeros ask for a minimum of digits; the sign is not counted.
  EXPECT_EQ(Format("{0:00}", -5), "-05");
  // The smallest int64 has no positive counterpart, so it cannot be formatted by negating it
  // first. It is written as a subtraction because its digits alone do not fit the type.
  EXPECT_EQ(Format("{0:00}", int64_t{-9223372036854775807} - 1), "-9223372036854775808");
  EXPECT_EQ(Format("{1}-{0}-{1}", "a", std::string("b")), "b-a-b");
  EXPECT_EQ(Format("no placeholders"), "no placeholders");
  EXPECT_EQ(Format("{{0}} {0}", 3), "{0} 3");
  // After {1} closes, the remaining }} is an escaped brace.
  EXPECT_EQ(Format("{{ \"{0}\": {1}}}", "array", "[1,2]"), "{ \"array\": [1,2]}");
  EXPECT_EQ(Format("{0:00}", "ab"), "ab");
  EXPECT_EQ(Format("<color=#{0:X2}{1:X2}{2:X2}{3:X2}>", 255, 0, 10, 128), "<color=#FF000A80>");
  // Negative numbers show the two's complement of their own width: 8 digits for int, 16 for
  // int64_t.
  EXPECT_EQ(Format("{0:x}|{0:X}|{1:X}", 10, -1), "a|A|FFFFFFFF");
  EXPECT_EQ(Format("{0:X}", int64_t{-1}), "FFFFFFFFFFFFFFFF");
}

TEST(FormatTest, Doubles) {
  // Plain {0} shows up to 15 significant digits, so 0.1 + 0.2 reads 0.3, and 1e15, which needs 16,
  // switches to an exponent. A zero pattern writes 1e20 in full, and -0.4 rounds to zero without a
  // sign.
  struct Case { const char* format; double value; const char* text; } cases[] = {
      {"{0}", 2.0, "2"}, {"{0}", 0.5, "0.5"}, {"{0}", 0.1 + 0.2, "0.3"}, {"{0}", 1e15, "1E+15"},
      {"{0}", -1.25e-7, "-1.25E-07"}, {"{0}", NAN, "NaN"}, {"{0}", -INFINITY, "-Infinity"},
      // Rounded half away from zero.
      {"{0:00}", 2.5, "03"}, {"{0:00}", 3.49, "03"}, {"{0:00}", -2.5, "-03"}, {"{0:00}", -0.4, "00"},
      {"{0:0}", 0.5, "1"}, {"{0:000}", 99.5, "100"}, {"{0:0}", 1e20, "100000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.value), c.text) << c.format << " " << c.value;
  // The float widens to the double 0.10000000149..., whose first 15 digits are shown.
  EXPECT_EQ(Format("{0}", 0.1f), "0.100000001490116");
}

TEST(FormatTest, MalformedFormatsThrow) {
  const char* bad[] = {"{", "}", "a}b", "{a}", "{0", "{0:00", "{-1}", "{ 0}", "{0:Q}", "{0:X2a}"};
  for (const char* f : bad) EXPECT_THROW(Format(f, 1), FormatException) << f;
  try {
    Format("{1}", 1);
    ADD_FAILURE();
  } catch (const FormatException& e) {
    EXPECT_STREQ(e.what(),
                 "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
  }
  EXPECT_THROW(Format("{0:X2}", 1.5), FormatException);
}

TEST(NumberTextTest, IntegersInvariant) {
  struct Case { const char* text; std::optional<int64_t> value; } cases[] = {
      {"42", 42}, {" \t42\r\n", 42}, {"+7", 7}, {"-0", 0}, {"007", 7},
      {"-2147483648", -2147483648LL}, {"2147483647", 2147483647},
      {"", std::nullopt}, {" ", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt},
      {"+-1", std::nullopt}, {"1e3", std::nullopt}, {"0x10", std::nullopt}, {"1,000", std::nullopt},
      {"12a", std::nullopt}, {"- 5", std::nullopt}, {"1 2", std::nullopt},
      {"\xD9\xA1\xD9\xA2", std::nullopt},  // Arabic-Indic digits are not digits here
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt64(c.text), c.value) << c.text;
  // One past the int32 range, though ParseInt64 would accept it.
  EXPECT_EQ(ParseInt32("2147483648"), std::nullopt);
  EXPECT_EQ(ParseInt32("-2147483649"), std::nullopt);
  EXPECT_EQ(ParseInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(ParseInt64("9223372036854775808"), std::nullopt);
}

TEST(NumberTextTest, DoublesInvariant) {
  // strtod in the "C" locale is the oracle for the values.
  for (const char* text : {"1.5", "-2.5e3", ".5", "5.", "1E-05", "0.1", "+3.25", "123456789012345678901234567890"}) {
    ASSERT_TRUE(ParseDouble(text).has_value()) << text;
    // Compared exactly, so ParseDouble has to round to the same double as strtod.
    EXPECT_EQ(*ParseDouble(text), std::strtod(text, nullptr)) << text;
  }
  EXPECT_EQ(ParseDouble(" 2 "), 2.0);
  // NaN is not equal to itself, so it takes isnan.
  EXPECT_TRUE(std::isnan(*ParseDouble("NaN")));
  EXPECT_EQ(ParseDouble("Infinity"), INFINITY);
  EXPECT_EQ(ParseDouble("-Infinity"), -INFINITY);
  // strtod accepts several of these, such as "inf" and "0x1p3", so it cannot judge what is
  // refused. 1e400 is too large for a double and gives no value rather than infinity.
  for (const char* bad : {"", "inf", "nan", "infinity", "1,5", "0x1p3", "1e", "e5", "--1", "1.2.3", "1e400"})
    EXPECT_EQ(ParseDouble(bad), std::nullopt) << bad;
}

TEST(TextHelpersTest, AsciiLowerCaseOnly) {
  EXPECT_EQ(AsciiToLower("HeLLo_World-09"), "hello_world-09");
  // Dotted capital I, Latin-1 and Cyrillic capitals are left alone.
  EXPECT_EQ(AsciiToLower("I\xC4\xB0\xC3\x80\xD0\x96"), "i\xC4\xB0\xC3\x80\xD0\x96");
}

TEST(TextHelpersTest, PercentEncoding) {
  // Encoding goes byte by byte, so a two-byte character becomes two escapes. The explicit length
  // in the NUL case keeps the string from ending at its first byte.
  struct Case { std::string in, out; } cases[] = {
      {"abcXYZ019-_.~", "abcXYZ019-_.~"}, {"a b", "a%20b"}, {"\xC3\xA9", "%C3%A9"},
      {"!*'();:@&=+$,/?#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%23%5B%5D"},
      {"%", "%25"}, {std::string("\0\xFF", 2), "%00%FF"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace engine::text
