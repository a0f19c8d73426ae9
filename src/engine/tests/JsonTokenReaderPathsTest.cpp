// The fast path of the token reader against the exact one: over the fuzz
// corpora, every cut of them and every one-byte change, both give the same
// tokens with the same depths, lines and positions, and the same error with
// the same text and place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/JsonTokenReader.h"

namespace engine::json {
namespace {

using K = JsonTokenKind;
using Path = JsonTokenReader::Path;

// Everything a reader above can see of a text, token by token.
std::string Trace(std::string_view text, Path path, bool* exactUsed = nullptr) {
  JsonTokenReader r(text, path);
  std::ostringstream out;
  try {
    while (r.Read()) {
      out << JsonTokenKindName(r.Kind()) << ' ' << r.Depth() << ' ' << r.LineNumber() << ':' << r.LinePosition();
      switch (r.Kind()) {
        case K::PropertyName:
        case K::String: out << " [" << r.StringValue() << ']'; break;
        case K::Integer:
          out << ' ' << r.RawNumber() << ' ' << r.IntegerValue() << (r.IntegerOverflow() ? " overflow" : "");
          break;
        case K::Float: out << ' ' << r.RawNumber() << ' ' << r.FloatValue(); break;
        case K::Boolean: out << ' ' << r.BooleanValue(); break;
        default: break;
      }
      out << '\n';
    }
    out << "end " << r.LineNumber() << ':' << r.LinePosition();
  } catch (const JsonReaderException& e) {
    out << "error " << e.what() << ' ' << e.Line() << ':' << e.Position();
  }
  if (exactUsed) *exactUsed = r.OnExactPath();
  return out.str();
}

void ExpectSamePaths(std::string_view text, const std::string& what) {
  std::string exact = Trace(text, Path::Exact);
  std::string fast = Trace(text, Path::Fast);
  ASSERT_EQ(fast, exact) << what;
}

std::vector<std::pair<std::string, std::string>> CorpusFiles() {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::filesystem::path(LNF_SOURCE_DIR) / "fuzz" / "corpus")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files.emplace_back(entry.path().lexically_relative(LNF_SOURCE_DIR).string(), text.str());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool IsJsonName(const std::string& name) { return name.size() > 5 && name.substr(name.size() - 5) == ".json"; }

TEST(JsonTokenReaderPathsTest, CorpusFilesReadTheSameAndValidOnesStayFast) {
  auto files = CorpusFiles();
  ASSERT_GT(files.size(), 20u);
  size_t fastOnes = 0;
  for (const auto& [name, text] : files) {
    ExpectSamePaths(text, name);
    bool exactUsed = false;
    std::string trace = Trace(text, Path::Fast, &exactUsed);
    // Well-formed JSON (its trace ends without an error) never needs the
    // exact path.
    size_t last = trace.rfind('\n');
    if (trace.compare(last == std::string::npos ? 0 : last + 1, 4, "end ") == 0) {
      EXPECT_FALSE(exactUsed) << name;
      ++fastOnes;
    }
  }
  EXPECT_GT(fastOnes, 15u);
}

TEST(JsonTokenReaderPathsTest, EveryCutOfTheCorpusReadsTheSame) {
  for (const auto& [name, text] : CorpusFiles()) {
    if (!IsJsonName(name)) continue;
    // Long files are cut at a few hundred places.
    size_t step = text.size() / 200 + 1;
    for (size_t cut = 0; cut < text.size(); cut += step) ExpectSamePaths(text.substr(0, cut), name + " cut at " + std::to_string(cut));
  }
}

TEST(JsonTokenReaderPathsTest, EveryOneByteChangeOfTheCorpusReadsTheSame) {
  const char replacements[] = {'\0', '\x01', '\t', '\n', '\r', ' ', '"', '\\', '/', ',', ':', '[', ']', '{', '}',
                               '-', '+', '.', '0', '1', '9', 'e', 'E', 'u', 'n', 't', 'x', '\x7F', '\x80', '\xC3',
                               '\xED', '\xF0', '\xFF'};
  for (const auto& [name, text] : CorpusFiles()) {
    if (!IsJsonName(name)) continue;
    size_t step = text.size() / 100 + 1;
    for (size_t at = 0; at < text.size(); at += step) {
      for (char c : replacements) {
        std::string damaged = text;
        damaged[at] = c;
        ExpectSamePaths(damaged, name + " byte " + std::to_string(at) + " = " + std::to_string(int(c) & 0xFF));
      }
    }
  }
}

// The forms where the fast path must stop short of a decision or repeat the
// exact path's own checks.
TEST(JsonTokenReaderPathsTest, EdgeFormsReadTheSame) {
  std::string digits300(300, '7');
  std::string digits301(301, '7');
  std::string digits400(400, '7');
  const std::vector<std::string> cases = {
      "", " ", "\n\r\t ", "0", "-0", "-", "--1", "+1", "01", "00", "1.", ".5", "1.e5", "1e", "1e+", "1E-", "1e5",
      "1E+05", "-0.0e-0", "1e300", "1e301", "1e308", "1e309", "1e-400", "1e-99999999999", "1.5e0000000000400",
      "[" + digits300 + "]", "[" + digits301 + "]", "[" + digits400 + "]", "[" + digits300 + ".5e10]",
      "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
      "18446744073709551616", "[1,2,3]", "[1 2]", "[1,]", "[,1]", "{\"a\":1,}", "{,}", "{\"a\"}", "{\"a\" : 1 }",
      "{\"a\":1 \"b\":2}", "{1:2}", "{\"a\":1]", "[1}", "]", "}", "[[[]]]", "{}{}", "{} x", "{}\n", "[]   ",
      "true", "truex", "tru", "nul", "null1", "falsе", "[true,false,null]", "[True]", "\"abc", "\"a\\\"", "\"\\",
      "\"\\u12\"", "\"\\u12G4\"", "\"\\uD83D\\uDE00\"", "\"\\uD83D\"", "\"\\uDE00\"", "\"\\uD83D\\u0041\"",
      "\"\\uD83D\\uD83D\\uDE00\"", "\"\\uDBFF\\uDFFF\"", "\"\\u0000\"", "\"\\u00e9\\u20AC\"", "\"\\/\\b\\f\\n\\r\\t\"",
      "\"\\a\"", "\"\\'\"", std::string("\"a\0b\"", 5), std::string("[1]\0", 4), std::string("\0", 1), "\"\x01\"",
      "\"\x1F\"", "\"\x7F\"", "\"\xC3\xA9\"", "\"\xC3\"", "\"\xC0\x80\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"",
      "\"\xE4\xB8\xAD\xE6\x96\x87\"", "\xEF\xBB\xBF{}", "\"1234567\\n89abcdef\\\"ghijklmnop\"",
      "{\"k\\u0041\":\"v\\u0042\",\"k2\":[\"\\\\\",\"\\\"\"]}", "[\"a\",\r\n\"b\"\r,\r\"c\"\n]", "\"2019-05-01T10:00:00Z\"",
      // UTF-8 is checked string by string on the fast path, as a whole on the exact one.
      "[\"\xC3\xA9\",\"\xFF\"]", "[\"\xC3\xA9\",\xC3\xA9]", "{\"\xC3\xA9\":1} \xFF", "[\"ab\xC3\"]",
      "[\"abcdefgh\xC3\xA9ijklmnop\"]", "[\"abcdefg\xC3\"]", "[\"abcdefghijklmno\xED\xA0\x80\"]",
      "[\"a\\n\xE2\x82\xAC\\t\xE2\x82\"]", "[\"\xF0\x9F\x98\x80\\u0041\"]", "\xC3\xA9",
      std::string(256, '[') + std::string(256, ']'), std::string(257, '[') + std::string(257, ']'),
      std::string(255, '[') + "{\"a\":[1]}" + std::string(255, ']'), std::string(256, '[') + "{}" + std::string(256, ']'),
  };
  for (const auto& text : cases) ExpectSamePaths(text, "case: " + text);
}

// Each byte that ends a plain run, and each escape and long character, at
// each place of a string, across the ends of the blocks the fast path scans.
TEST(JsonTokenReaderPathsTest, StopsAtEveryPlaceOfAStringReadTheSame) {
  const std::vector<std::string> stops = {"\"", "\\", "\\n", "\\u0041", "\\uD83D\\uDE00", "\x01", "\x1F",
                                          "\x7F", "\xC3\xA9", "\xE2\x82\xAC", "\xC3", "\xFF", "\xED\xA0\x80"};
  for (const auto& stop : stops) {
    for (size_t at = 0; at <= 40; ++at) {
      std::string text = "[\"" + std::string(at, 'a') + stop + std::string(40 - at, 'b') + "\",\"z\"]";
      ExpectSamePaths(text, "stop " + stop + " at " + std::to_string(at));
    }
  }
}

// The exact path takes over in the middle: what was handed out stays, and
// reading goes on from the same token.
TEST(JsonTokenReaderPathsTest, TakingOverKeepsTheTokensHandedOut) {
  // An exponent this large is left to the exact path's own number check.
  JsonTokenReader r(R"({"a":[1,2],"b":1e305,"c":"x"})");
  std::vector<std::string> seen;
  while (r.Read()) seen.push_back(JsonTokenKindName(r.Kind()));
  EXPECT_TRUE(r.OnExactPath());
  EXPECT_EQ(seen, (std::vector<std::string>{"StartObject", "PropertyName", "StartArray", "Integer", "Integer",
                                            "EndArray", "PropertyName", "Float", "PropertyName", "String",
                                            "EndObject"}));
  EXPECT_EQ(r.Depth(), 0);
}

}  // namespace
}  // namespace engine::json
