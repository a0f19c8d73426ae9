#include "engine/text/Regex.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::text {
namespace {

// The default name pattern: 1 to 8 characters other than a line break, or 1
// to 16 characters in U+0000..U+00FF. The range ends are the characters
// themselves (U+0000 as a NUL byte, U+00FF as C3 BF), not escapes.
const std::string kNamePattern = std::string("^.{1,8}$|^[") + std::string(1, '\0') + "-\xC3\xBF]{1,16}$";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(RegexTest, NamePatternCountsCodePoints) {
  Regex name(kNamePattern);
  const std::string cjk = "\xE5\x90\x8D";           // one CJK character, 3 bytes
  const std::string emoji = "\xF0\x9F\x98\x80";     // beyond U+FFFF
  const std::string latin1 = "\xC3\xA9";            // U+00E9
  struct Case { const char* name; std::string text; bool ok; } cases[] = {
      {"8 CJK", Repeat(cjk, 8), true},
      {"9 CJK", Repeat(cjk, 9), false},
      {"8 emoji", Repeat(emoji, 8), true},
      {"9 emoji", Repeat(emoji, 9), false},
      {"16 Latin-1", Repeat(latin1, 16), true},
      {"17 Latin-1", Repeat(latin1, 17), false},
      {"12 ASCII", "abcdefghijkl", true},
      {"9 mixed beyond Latin-1", "abcdefgh" + cjk, false},
      {"8 spaces", "        ", true},
      {"empty", "", false},
      {"NUL is in the Latin-1 range", std::string(10, '\0'), true},
      // "$" is the very end: a trailing line break is not skipped over.
      {"CJK with trailing newline", Repeat(cjk, 2) + "\n", false},
      {"CJK with line separator", cjk + "\xE2\x80\xA8", false},
      // A byte that is not UTF-8 is no character, so no alternative covers it.
      {"invalid UTF-8", "ab\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(name.IsMatch(c.text), c.ok) << c.name;
}

TEST(RegexTest, DotStopsAtLineBreaksUnlessSingleline) {
  Regex tag("\\{.*?\\}");
  std::vector<std::string> found;
  for (const auto& m : tag.Matches("a{b}c{dd}\n{e\n}{f}")) found.push_back(m.Text());
  EXPECT_EQ(found, (std::vector<std::string>{"{b}", "{dd}", "{f}"}));

  Regex link("<a=([^>\\n\\s]+)>(.*?)(</a>)", Regex::Singleline);
  EXPECT_EQ(link.Split("x<a=id1>la\nbel</a>y<a=id2></a>"),
            (std::vector<std::string>{"x", "id1", "la\nbel", "</a>", "y", "id2", "", "</a>", ""}));
  // \s knows Unicode: an ideographic space ends the id.
  EXPECT_FALSE(link.IsMatch("<a=i\xE3\x80\x80" "d>x</a>"));
  EXPECT_EQ(link.Split("plain"), (std::vector<std::string>{"plain"}));
}

TEST(RegexTest, GroupsAndOffsets) {
  Regex progression("S([0-9]{2})E([0-9]{2})C([0-9]*)T([0-9]{3})");
  auto m = progression.Match("max:S01E02C15T003!");
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->Text(), "S01E02C15T003");
  EXPECT_EQ(m->Begin(), 4u);
  EXPECT_EQ(m->End(), 17u);
  ASSERT_EQ(m->GroupCount(), 5u);
  EXPECT_EQ(m->Text(1), "01");
  EXPECT_EQ(m->Text(2), "02");
  EXPECT_EQ(m->Text(3), "15");
  EXPECT_EQ(m->Text(4), "003");
  EXPECT_FALSE(progression.Match("S1E02C1T003").has_value());
  EXPECT_FALSE(progression.Match("S01E02C15T003", 1).has_value());

  Regex optional("(a)|(b)");
  auto b = optional.Match("b");
  ASSERT_TRUE(b.has_value());
  EXPECT_FALSE((*b)[1].matched);
  EXPECT_TRUE((*b)[2].matched);
}

TEST(RegexTest, EmptyMatchesAdvanceByCharacter) {
  Regex stars("a*");
  std::vector<std::pair<size_t, size_t>> spans;
  for (const auto& m : stars.Matches("b\xC3\xA9" "aa")) spans.emplace_back(m.Begin(), m.End());
  // Empty at 0 and at 1 (before the 2-byte character), then "aa", then empty at the end.
  EXPECT_EQ(spans, (std::vector<std::pair<size_t, size_t>>{{0, 0}, {1, 1}, {3, 5}, {5, 5}}));
}

TEST(RegexTest, BadPatternsThrow) {
  for (const char* bad : {"(", "[a-", "a{2,1}", "\\", "\xFF"}) {
    EXPECT_THROW(Regex r(bad), RegexException) << bad;
  }
  try {
    Regex r("ab(c");
    ADD_FAILURE();
  } catch (const RegexException& e) {
    EXPECT_EQ(e.Offset(), 4u);
    EXPECT_NE(std::string(e.what()).find("missing closing parenthesis"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::text
