/*
 * Checks the pull reader that turns JSON text into tokens. Each Read moves to the next token and
 * returns false at the end of the text, while the kind, value, depth and position calls describe
 * the token the reader stands on. Malformed text surfaces as a JsonReaderException from the Read
 * that meets it, after the tokens before the fault have been handed out. The tests cover values
 * and escapes, depth and column counting, placed errors, the nesting limit, damaged input and
 * skipping of whole values.
 */
#include "engine/json/JsonTokenReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/json/JsonTextWriter.h"

namespace engine::json {
namespace {

using K = JsonTokenKind;

// One token as a short text: kind name, and the value where it has one.
std::string Describe(const JsonTokenReader& r) {
  std::string s = JsonTokenKindName(r.Kind());
  switch (r.Kind()) {
    case K::PropertyName:
    case K::String: return s + ":" + r.StringValue();
    case K::Integer:
      // An integer beyond 64 bits is still an Integer token, but its value is of no use, so its
      // digits are shown instead.
      return s + ":" + (r.IntegerOverflow() ? "overflow " + r.RawNumber() : std::to_string(r.IntegerValue()));
    // Shows the source spelling, which keeps 1e5 and 1E+5 apart; the numeric value has its own
    // test against strtod.
    case K::Float: return s + ":" + r.RawNumber();
    case K::Boolean: return s + (r.BooleanValue() ? ":true" : ":false");
    default: return s;
  }
}

// Lets a JsonReaderException through to the caller, so it suits well-formed text; the error tests
// run their own loops to count the tokens before a fault.
std::vector<std::string> Tokens(std::string_view text) {
  JsonTokenReader r(text);
  std::vector<std::string> out;
  while (r.Read()) out.push_back(Describe(r));
  return out;
}

TEST(JsonTokenReaderTest, TokenKinds) {
  // A number is a Float as soon as it has a point or an exponent, even when its value is whole, as
  // with 4.0 and 1e5. -0 is an Integer and loses its sign. Empty or blank text yields no tokens
  // and no error at this level.
  struct Case { const char* name; std::string text; std::vector<std::string> tokens; } cases[] = {
      {"object", R"({"a":1,"b":[true,false,null],"c":"x"})",
       {"StartObject", "PropertyName:a", "Integer:1", "PropertyName:b", "StartArray", "Boolean:true",
        "Boolean:false", "Null", "EndArray", "PropertyName:c", "String:x", "EndObject"}},
      {"integers", "[0,-0,9223372036854775807,-9223372036854775808]",
       {"StartArray", "Integer:0", "Integer:0", "Integer:9223372036854775807",
        "Integer:-9223372036854775808", "EndArray"}},
      {"oversized integers", "[9223372036854775808,-9223372036854775809,123456789012345678901234567890]",
       {"StartArray", "Integer:overflow 9223372036854775808", "Integer:overflow -9223372036854775809",
        "Integer:overflow 123456789012345678901234567890", "EndArray"}},
      {"fractions and exponents are floats", "[1.0,4.0,1e5,1E+5,-0.5,2.5e-3,0.0]",
       {"StartArray", "Float:1.0", "Float:4.0", "Float:1e5", "Float:1E+5", "Float:-0.5",
        "Float:2.5e-3", "Float:0.0", "EndArray"}},
      {"date-like text stays text", R"(["2019-05-01T10:00:00Z"])",
       {"StartArray", "String:2019-05-01T10:00:00Z", "EndArray"}},
      {"escapes", R"(["\"\\\/\b\f\n\r\t\u0041\u00e9\u20ac\ud83d\ude00"])",
       {"StartArray", "String:\"\\/\b\f\n\r\tA\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "EndArray"}},
      {"empty containers and names", R"({"":{},"e":[]})",
       {"StartObject", "PropertyName:", "StartObject", "EndObject", "PropertyName:e", "StartArray",
        "EndArray", "EndObject"}},
      {"top-level scalar", " 42 ", {"Integer:42"}},
      {"whitespace only", " \r\n\t", {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.name;
}

// An escape of a surrogate without its partner reads as U+FFFD, so what is
// read is always UTF-8 and writes back as the same text.
TEST(JsonTokenReaderTest, UnpairedSurrogateEscapesReadAsReplacementCharacter) {
  const std::string fffd = "\xEF\xBF\xBD";
  const std::string grin = "\xF0\x9F\x98\x80";
  struct Case { const char* name; std::string text; std::string value; } cases[] = {
      {"lone low", R"("\ude00")", fffd},
      {"lone high", R"("\ud800")", fffd},
      {"high before plain text", R"("\uD83Dx")", fffd + "x"},
      {"high before another escape", R"("\ud800\u0041")", fffd + "A"},
      {"high before a pair", R"("\ud800\ud83d\ude00")", fffd + grin},
      {"pair in the wrong order", R"("\ude00\ud83d")", fffd + fffd},
      {"pair kept", R"("\ud83d\ude00")", grin},
      {"escaped backslash is not an escape", R"("\\ude00")", "\\ude00"},
      {"in a property name", R"({"\udfff":1})", fffd},
  };
  for (const auto& c : cases) {
    JsonTokenReader r(c.text);
    ASSERT_TRUE(r.Read()) << c.name;
    // In the property name case the first token is the opening brace, so one more Read reaches the
    // name, whose text also comes from StringValue.
    if (r.Kind() == K::StartObject) ASSERT_TRUE(r.Read()) << c.name;
    EXPECT_EQ(r.StringValue(), c.value) << c.name;
    // Read, written, read again: the same text.
    JsonTextWriter w;
    w.String(r.StringValue());
    JsonTokenReader again(w.Text());
    ASSERT_TRUE(again.Read()) << c.name;
    EXPECT_EQ(again.StringValue(), c.value) << c.name;
  }
  // The replacement keeps every offset: a fault after it is placed as before.
  JsonTokenReader r(R"(["\ude00",x])");
  ASSERT_TRUE(r.Read());
  ASSERT_TRUE(r.Read());
  try {
    r.Read();
    ADD_FAILURE() << "no error";
  } catch (const JsonReaderException& e) {
    EXPECT_EQ(e.Position(), 11);
  }
}

TEST(JsonTokenReaderTest, FloatValuesMatchStrtod) {
  // Compared for exact equality, so rounding must be right to the last bit. 1e-400 is too small
  // for a double and reads as zero rather than failing.
  for (const char* text : {"0.1", "-2.5e-3", "1.7976931348623157e308", "4.9e-324", "1e-400", "123456789.125"}) {
    JsonTokenReader r(text);
    ASSERT_TRUE(r.Read());
    ASSERT_EQ(r.Kind(), K::Float) << text;
    EXPECT_EQ(r.FloatValue(), std::strtod(text, nullptr)) << text;
  }
}

TEST(JsonTokenReaderTest, EmbeddedNulInStringIsKept) {
  JsonTokenReader r(R"("a\u0000b")");
  ASSERT_TRUE(r.Read());
  // The length is given because the literal would otherwise end at its NUL and compare as "a".
  EXPECT_EQ(r.StringValue(), std::string("a\0b", 3));
}

TEST(JsonTokenReaderTest, DepthOfTokens) {
  JsonTokenReader r(R"({"a":[1,{"b":2}],"c":3})");
  std::vector<int> depths;
  while (r.Read()) depths.push_back(r.Depth());
  // { a [ 1 { b 2 } ] c 3 }
  EXPECT_EQ(depths, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 2, 1, 1, 1, 0}));
}

TEST(JsonTokenReaderTest, LineAndPositionOfTokens) {
  std::string text = "{\n  \"ab\": 12,\r\n  \"c\": \"\xC3\xA9t\xC3\xA9\"\r}";
  JsonTokenReader r(text);
  struct Step { const char* token; int line; int position; } steps[] = {
      {"StartObject", 1, 1}, {"PropertyName:ab", 2, 6}, {"Integer:12", 2, 10},
      {"PropertyName:c", 3, 5}, {"String:\xC3\xA9t\xC3\xA9", 3, 12}, {"EndObject", 4, 1},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(Describe(r), s.token);
    EXPECT_EQ(r.LineNumber(), s.line) << s.token;
    EXPECT_EQ(r.LinePosition(), s.position) << s.token;
  }
  EXPECT_FALSE(r.Read());
}

TEST(JsonTokenReaderTest, PositionAfterEscapedQuotes) {
  JsonTokenReader r(R"(["a\"\\",true])");
  ASSERT_TRUE(r.Read());
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r.StringValue(), "a\"\\");
  // The escaped quote takes columns 4 and 5 and the escaped backslash 6 and 7, so the real closing
  // quote is column 8. Taking either escape for the end of the string would shift this and the
  // next position.
  EXPECT_EQ(r.LinePosition(), 8);
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r.LinePosition(), 13);
}

TEST(JsonTokenReaderTest, MalformedTextIsAPositionedError) {
  // A fault at the end of the text is placed one past the last character: {"a": has five, so the
  // error is at 6. A bad escape is placed at its backslash, and a character cut short at its first
  // byte. The literal tru fails at column 11, the line break where the e should be, not at its
  // start.
  struct Case { const char* name; std::string text; int tokensBefore; int line; int position; } cases[] = {
      // The position is the column of the character at fault.
      {"missing value", R"({"a":})", 2, 1, 6},
      {"missing colon", R"({"a" 1})", 2, 1, 6},
      {"trailing comma", "[1,2,]", 3, 1, 6},
      {"bad literal on line 2", "{\n  \"a\": tru\n}", 2, 2, 11},
      {"crlf counts one line", "[\r\n1,\r\nx]", 2, 3, 1},
      {"truncated", R"({"a":)", 2, 1, 6},
      {"unterminated string", R"(["abc)", 1, 1, 6},
      {"bad escape", R"(["\x"])", 1, 1, 3},
      {"raw control character", "[\"a\x01\"]", 1, 1, 4},
      {"invalid UTF-8", "[\"a\xFF\"]", 1, 1, 4},
      {"character cut by the end", "[\"\xE4\xB8", 1, 1, 3},
      {"second root value", "{} {}", 2, 1, 4},
      {"text after NUL", std::string("{}\0{}", 5), 2, 1, 3},
      {"leading zero", "[01]", 2, 1, 3},
      {"bare NaN", "[NaN]", 1, 1, 2},
      {"single quotes", "{'a':1}", 1, 1, 2},
  };
  for (const auto& c : cases) {
    JsonTokenReader r(c.text);
    int read = 0;
    try {
      while (r.Read()) ++read;
      ADD_FAILURE() << c.name << ": no error";
    } catch (const JsonReaderException& e) {
      EXPECT_EQ(read, c.tokensBefore) << c.name;
      EXPECT_EQ(e.Line(), c.line) << c.name << ": " << e.what();
      EXPECT_EQ(e.Position(), c.position) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("Line " + std::to_string(c.line)), std::string::npos) << e.what();
    }
  }
}

TEST(JsonTokenReaderTest, DeepNestingIsRefusedNotACrash) {
  std::string ok = std::string(256, '[') + std::string(256, ']');
  // 256 open arrays are the deepest nesting accepted: 256 start tokens and as many end tokens.
  EXPECT_EQ(Tokens(ok).size(), 512u);

  // The refusal comes at the 257th bracket whatever follows, so a million brackets give the same
  // count and position as 257.
  for (size_t depth : {257u, 1000000u}) {
    std::string deep(depth, '[');
    JsonTokenReader r(deep);
    int read = 0;
    try {
      while (r.Read()) ++read;
      ADD_FAILURE() << "no error";
    } catch (const JsonReaderException& e) {
      EXPECT_EQ(read, 256);
      EXPECT_EQ(e.Position(), 257) << e.what();
    }
  }
}

// Every cut and every single-byte change of a document either reads or
// fails with a JsonReaderException; nothing else (run under sanitizers).
TEST(JsonTokenReaderTest, DamagedTextNeverBreaksTheReader) {
  const std::string doc =
      "{\"s_t\":\"SwitchEpisode\",\"n\":[-1,2.5e-3,9223372036854775808,true,false,null],"
      "\"t\":\"\\u00e9\\ud83d\\ude00\\n\\\"x\",\"u\":\"\xE4\xB8\xAD\",\"o\":{\"a\":{}}}";
  auto readAll = [](std::string_view text) {
    JsonTokenReader r(text);
    int n = 0;
    while (r.Read()) {
      // The result is dropped; the call is there so that line counting runs over the damaged text
      // too.
      r.LineNumber();
      ++n;
    }
    return n;
  };
  ASSERT_EQ(readAll(doc), 23);
  // The root object closes with the last byte, so every shorter text is incomplete and must throw.
  // The cut at 0 is left out because empty text reads as no tokens, without an error.
  for (size_t cut = 1; cut < doc.size(); ++cut) {
    EXPECT_THROW(readAll(doc.substr(0, cut)), JsonReaderException) << cut;
  }
  const char replacements[] = {'\0', '"', '\\', '{', ']', ',', ':', 'x', '\x80', '\xFF', ' '};
  for (size_t at = 0; at < doc.size(); ++at) {
    for (char c : replacements) {
      std::string damaged = doc;
      damaged[at] = c;
      // Some changes leave valid JSON, such as an x inside a string, so both outcomes pass. Any
      // other exception type escapes and fails the test.
      try {
        readAll(damaged);
      } catch (const JsonReaderException&) {
      }
    }
  }
}

TEST(JsonTokenReaderTest, SkipValueConsumesToTheMatchingEnd) {
  JsonTokenReader r(R"({"skip":{"a":[1,[2]],"b":{}},"keep":5,"s":"x"})");
  ASSERT_TRUE(r.Read());  // {
  ASSERT_TRUE(r.Read());  // skip
  ASSERT_TRUE(r.Read());  // {
  r.SkipValue();
  EXPECT_EQ(r.Kind(), K::EndObject);
  // The reader stops on the closing brace of the skipped object, which has the depth of its
  // opening brace, and not on the token after it. The caller's next Read therefore gives the
  // following name.
  EXPECT_EQ(r.Depth(), 1);
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(Describe(r), "PropertyName:keep");
  ASSERT_TRUE(r.Read());
  r.SkipValue();  // a scalar stays where it is
  EXPECT_EQ(Describe(r), "Integer:5");
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(Describe(r), "PropertyName:s");
}

}  // namespace
}  // namespace engine::json
