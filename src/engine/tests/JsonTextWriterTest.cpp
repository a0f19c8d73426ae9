/*
 * Pins down the exact text the JSON writer produces, from single strings and numbers up to whole
 * documents. Escaping and number formatting are tried first on fixed tables, then over every
 * position or over many values, with RapidJSON and the C library's strtof, strtod and snprintf as
 * independent judges. The document tests drive a writer through start, name, value and end calls
 * in document order and compare the finished text. One shared sample is written in both the
 * compact and the indented form, so a change to it must be carried into both expected texts.
 */
#include "engine/json/JsonTextWriter.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace engine::json {
namespace {

// AppendEscaped adds to the end of the string it is given and puts no quotes around the text; a
// caller that needs a JSON string adds them itself.
std::string Escaped(std::string_view text) {
  std::string out;
  AppendEscaped(out, text);
  return out;
}

TEST(JsonTextWriterTest, EscapeSet) {
  // Inputs are std::string so that the NUL case has length one; a bare literal would end at its
  // first NUL and test an empty text. The neighbours of the escaped characters, such as C2 80 and
  // C2 86 around C2 85, show that the match is on whole characters and not on a shared first byte.
  // A broken sequence gives one U+FFFD for each byte: the cut E2 80 gives two, ED A0 80 gives
  // three.
  struct Case { std::string in; std::string out; } cases[] = {
      {"\"", "\\\""}, {"\\", "\\\\"}, {"\b", "\\b"}, {"\f", "\\f"}, {"\n", "\\n"},
      {"\r", "\\r"}, {"\t", "\\t"}, {std::string(1, '\0'), "\\u0000"}, {"\x01", "\\u0001"},
      {"\x0b", "\\u000b"}, {"\x1f", "\\u001f"},
      {"\xC2\x85", "\\u0085"}, {"\xE2\x80\xA8", "\\u2028"}, {"\xE2\x80\xA9", "\\u2029"},
      // Everything else goes as itself.
      {" /'<>&\x7f", " /'<>&\x7f"}, {"\xC2\x80\xC2\x86", "\xC2\x80\xC2\x86"},
      {"\xE2\x80\xA7\xE2\x80\xAA", "\xE2\x80\xA7\xE2\x80\xAA"},
      {"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {"line\n\"quoted\"", "line\\n\\\"quoted\\\""},
      {"abcdefgh\xE2\x80\xA8ijklmnop\xC2\x85qrstuvwx\xE4\xB8\xAD", "abcdefgh\\u2028ijklmnop\\u0085qrstuvwx\xE4\xB8\xAD"},
      // Bytes that are not UTF-8 become U+FFFD, so the text stays readable.
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"}, {"\xC3", "\xEF\xBF\xBD"}, {"\xC2", "\xEF\xBF\xBD"},
      {"a\xE2\x80", "a\xEF\xBF\xBD\xEF\xBF\xBD"}, {"\xE2\x80\xA8\xC2\x85!", "\\u2028\\u0085!"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Escaped(c.in), c.out) << c.in;
}

// Each ASCII byte at each place of a 40-byte text (the sixteen- and
// eight-byte scans and the bytes after them): RapidJSON reads the escaped
// text back to the input, and only the bytes that must be escaped are.
TEST(JsonTextWriterTest, EscapesAtEveryPlaceReadBackWithRapidJson) {
  // Stops at 127 because a lone byte from 0x80 up is not UTF-8; it would become U+FFFD and could
  // not read back as itself.
  for (int b = 0; b < 128; ++b) {
    for (size_t at = 0; at < 40; ++at) {
      std::string text(40, 'a');
      text[at] = static_cast<char>(b);
      std::string json = "\"" + Escaped(text) + "\"";
      rapidjson::Document doc;
      doc.Parse(json.data(), json.size());
      ASSERT_FALSE(doc.HasParseError()) << b << " at " << at;
      // The length is passed along because for b == 0 the text holds a NUL, where a plain C string
      // would end.
      ASSERT_EQ(std::string(doc.GetString(), doc.GetStringLength()), text) << b << " at " << at;
      bool plain = b >= 0x20 && b != '"' && b != '\\';
      EXPECT_EQ(json.size() == text.size() + 2, plain) << b << " at " << at;
    }
  }
}

// Characters of more than one byte at each place, across the ends of the
// blocks the scan takes: kept as they are, or escaped, whole.
TEST(JsonTextWriterTest, LongCharactersAtEveryPlace) {
  struct Case { std::string in; std::string out; } cases[] = {
      {"\xC3\xA9", "\xC3\xA9"}, {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, {"\xE2\x80\xA8", "\\u2028"},
      {"\xC2\x85", "\\u0085"}, {"\xFF", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    for (size_t at = 0; at < 36; ++at) {
      // At least one 'b' always follows the character, as at stops at 35, so the bytes after it
      // must be picked up again at the right offset.
      std::string before(at, 'a'), after(36 - at, 'b');
      EXPECT_EQ(Escaped(before + c.in + after), before + c.out + after) << c.out << " at " << at;
    }
  }
}

TEST(JsonTextWriterTest, FloatText) {
  // Seven digits are used when they read back, else nine, and the form depends on which. 1e9f
  // needs one digit and its exponent 9 is not below 7, so it is written 1E+09; 123456789.0f needs
  // nine digits and its exponent 8 is below 9, so it is written out as 123456792.0. Small values
  // change to an exponent between 0.0001 and 1E-05.
  struct Case { float value; const char* text; } cases[] = {
      {2.0f, "2.0"}, {0.5f, "0.5"}, {1234567.0f, "1234567.0"}, {1e9f, "1E+09"},
      {0.0001f, "0.0001"}, {1e-5f, "1E-05"}, {0.1f, "0.1"}, {3.0f, "3.0"}, {-1.5f, "-1.5"},
      {0.0f, "0.0"}, {-0.0f, "-0.0"}, {100.0f, "100.0"}, {12345678.0f, "12345678.0"},
      {123456789.0f, "123456792.0"}, {16777216.0f, "16777216.0"}, {1.1f, "1.1"},
      {0.3f, "0.3"}, {1.0f / 3.0f, "0.333333343"}, {3.14159274f, "3.14159274"},
      {FLT_MAX, "3.40282347E+38"}, {FLT_MIN, "1.17549435E-38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"}, {1e10f, "1E+10"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
    // The C library reads the text back to the very same value.
    EXPECT_EQ(std::strtof(c.text, nullptr), c.value) << c.text;
  }
}

TEST(JsonTextWriterTest, DoubleText) {
  // Same scheme as for floats with 15 and 17 digits: 1e14 is written out, 1e15 gets an exponent,
  // yet 1234567890123456.0 is written out because it needs more than 15 digits and its exponent 15
  // is below 17.
  struct Case { double value; const char* text; } cases[] = {
      {2.0, "2.0"}, {0.5, "0.5"}, {1234567.0, "1234567.0"}, {1e9, "1000000000.0"},
      {0.0001, "0.0001"}, {1e-5, "1E-05"}, {0.1, "0.1"}, {0.1 + 0.2, "0.30000000000000004"},
      {1e14, "100000000000000.0"}, {1e15, "1E+15"}, {123456789012345.0, "123456789012345.0"},
      {1234567890123456.0, "1234567890123456.0"}, {12345678901234567.0, "12345678901234568.0"}, {-0.0, "-0.0"}, {1e21, "1E+21"},
      {1.0 / 3.0, "0.33333333333333331"}, {DBL_MAX, "1.7976931348623157E+308"},
      {DBL_MIN, "2.2250738585072014E-308"}, {5e-324, "4.94065645841247E-324"},
      {1e100, "1E+100"}, {-2.5e-7, "-2.5E-07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDouble(c.value), c.text) << c.text;
    EXPECT_EQ(std::strtod(c.text, nullptr), c.value) << c.text;
  }
}

// Significant digits of a number text, without sign, point, exponent and
// leading or trailing zeros.
std::string Digits(const std::string& text) {
  // Makes plain and exponent forms comparable: "100.0" and "1.000000e+02" both come out as "1".
  // Where the point stood is lost, so callers check the value separately by reading the text back.
  std::string d;
  for (char c : text) {
    if (c == 'E' || c == 'e') break;
    if (c >= '0' && c <= '9') d.push_back(c);
  }
  // For a text of zeros alone find_first_not_of gives npos and the erase empties the string, so
  // every spelling of zero compares equal as "".
  d.erase(0, d.find_first_not_of('0'));
  while (!d.empty() && d.back() == '0') d.pop_back();
  return d;
}

// The text reads back exactly (strtof/strtod), and its digits are those of the
// C library's %.*e at 7 (15) digits when that reads back, else at 9 (17).
void CheckFloat(float f) {
  char buf[64];
  std::string text = FormatFloat(f);
  ASSERT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
  // %.6e prints one digit before the point and six after, seven in all; %.8e likewise gives nine.
  std::snprintf(buf, sizeof buf, "%.6e", f);
  if (std::strtof(buf, nullptr) != f) std::snprintf(buf, sizeof buf, "%.8e", f);
  ASSERT_EQ(Digits(text), Digits(buf)) << text << " vs " << buf;
}

void CheckDouble(double d) {
  char buf[64];
  std::string text = FormatDouble(d);
  ASSERT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
  std::snprintf(buf, sizeof buf, "%.14e", d);
  if (std::strtod(buf, nullptr) != d) std::snprintf(buf, sizeof buf, "%.16e", d);
  ASSERT_EQ(Digits(text), Digits(buf)) << text << " vs " << buf;
}

TEST(JsonTextWriterTest, RoundTripAgainstTheCLibrary) {
  // The fixed seed makes each run test the same values, so a failure can be repeated.
  std::mt19937_64 random(20190501);
  for (int i = 0; i < 50000; ++i) {
    uint32_t bits = static_cast<uint32_t>(random());
    float f;
    // Random bits rather than random numbers spread the samples over all exponents, subnormals
    // included. Infinities and NaNs also turn up and are skipped, as NaN never equals itself and
    // neither has digits.
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) CheckFloat(f);
    uint64_t bits64 = random();
    double d;
    std::memcpy(&d, &bits64, sizeof d);
    if (std::isfinite(d)) CheckDouble(d);
  }
  // Powers of two (where the spacing of values changes) and of ten, with
  // their neighbours, subnormals included.
  for (int e = -149; e <= 127; ++e) {
    float f = std::ldexp(1.0f, e);
    // The lower neighbour of 2^-149, the smallest subnormal, is zero, so zero passes through
    // CheckFloat here as well.
    for (float g : {f, std::nextafter(f, 0.0f), std::nextafter(f, INFINITY)})
      if (std::isfinite(g)) CheckFloat(g);
  }
  for (int e = -1074; e <= 1023; ++e) {
    double d = std::ldexp(1.0, e);
    for (double g : {d, std::nextafter(d, 0.0), std::nextafter(d, INFINITY)})
      if (std::isfinite(g)) CheckDouble(g);
  }
  for (int e = -45; e <= 38; ++e) {
    float f = std::strtof(("1e" + std::to_string(e)).c_str(), nullptr);
    for (float g : {f, std::nextafter(f, 0.0f), std::nextafter(f, INFINITY)})
      if (std::isfinite(g) && g != 0) CheckFloat(g);
  }
  for (int e = -323; e <= 308; ++e) {
    double d = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
    for (double g : {d, std::nextafter(d, 0.0), std::nextafter(d, INFINITY)})
      if (std::isfinite(g) && g != 0) CheckDouble(g);
  }
}

TEST(JsonTextWriterTest, NonFiniteNumbersAreStrings) {
  JsonTextWriter w;
  w.StartArray();
  // JSON has no number form for these values, so they go out as quoted strings, from the float and
  // the double call alike.
  w.Float(std::numeric_limits<float>::quiet_NaN());
  w.Float(std::numeric_limits<float>::infinity());
  w.Double(-std::numeric_limits<double>::infinity());
  w.Double(std::numeric_limits<double>::quiet_NaN());
  w.EndArray();
  EXPECT_EQ(w.Text(), R"(["NaN","Infinity","-Infinity","NaN"])");
}

void WriteSample(JsonTextWriter& w) {
  w.StartObject();
  w.PropertyName("s_t");
  w.String("SwitchEpisode");
  w.PropertyName("season");
  w.Integer(1);
  w.PropertyName("list");
  w.StartArray();
  // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal,
  // even with a minus before it.
  w.Integer(-9223372036854775807 - 1);
  w.Float(3.0f);
  w.Boolean(true);
  w.Null();
  w.StartObject();
  w.EndObject();
  w.StartArray();
  w.EndArray();
  w.EndArray();
  w.PropertyName("inner");
  w.StartObject();
  w.PropertyName("d");
  w.Double(0.25);
  w.PropertyName("big");
  // Thirty digits exceed any 64-bit integer, so the number is handed over as text and must appear
  // digit for digit.
  w.RawNumber("123456789012345678901234567890");
  w.EndObject();
  w.PropertyName("off");
  w.Boolean(false);
  w.EndObject();
}

TEST(JsonTextWriterTest, CompactForm) {
  JsonTextWriter w;
  WriteSample(w);
  EXPECT_EQ(w.Text(),
            R"({"s_t":"SwitchEpisode","season":1,"list":[-9223372036854775808,3.0,true,null,{},[]],)"
            R"("inner":{"d":0.25,"big":123456789012345678901234567890},"off":false})");
}

TEST(JsonTextWriterTest, IndentedForm) {
  JsonTextWriter w(true);
  WriteSample(w);
  // Empty containers stay closed up as {} and [] in the indented form, while filled ones put each
  // item on its own line, two spaces deeper per level.
  EXPECT_EQ(w.TakeText(),
            "{\n"
            "  \"s_t\": \"SwitchEpisode\",\n"
            "  \"season\": 1,\n"
            "  \"list\": [\n"
            "    -9223372036854775808,\n"
            "    3.0,\n"
            "    true,\n"
            "    null,\n"
            "    {},\n"
            "    []\n"
            "  ],\n"
            "  \"inner\": {\n"
            "    \"d\": 0.25,\n"
            "    \"big\": 123456789012345678901234567890\n"
            "  },\n"
            "  \"off\": false\n"
            "}");
  // Taking the text leaves a fresh writer.
  w.Integer(5);
  // No comma or line break comes before the 5, so the nesting state was reset along with the text.
  EXPECT_EQ(w.Text(), "5");
}

TEST(JsonTextWriterTest, RawNumberRefusesAnythingButDigits) {
  JsonTextWriter w;
  for (const char* bad : {"", "-", "1.5", "1,2", "1]", "\"x\"", "12 "}) {
    EXPECT_THROW(w.RawNumber(bad), std::invalid_argument) << bad;
  }
  // One writer takes all the refused texts, so anything written before a throw would still be
  // here. The check must come before the first byte is added.
  EXPECT_EQ(w.Text(), "");
}

}  // namespace
}  // namespace engine::json
