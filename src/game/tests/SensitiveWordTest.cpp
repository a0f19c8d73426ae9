// The forbidden-word tree: shortest word at each start, on UTF-16 units.
#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/text/Utf.h"
#include "game/config/DFANode.h"
#include "game/config/SensitiveWordConfig.h"

using Kestrix::BaseGame::Nullable;
using LnF::Game::Config::DFANode;
using LnF::Game::Config::SensitiveWordConfig;
using engine::text::Utf8ToUtf16;

namespace {

// UTF-16 of valid UTF-8 by the C library, independent of our converter.
std::u16string IconvUtf16(const std::string& utf8) {
  // iconv_open takes the target encoding first. Naming the byte order as LE keeps a byte order
  // mark out of the output, so each pair of bytes below is a text unit.
  iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  std::string in = utf8;
  // Four bytes of room per input byte is ample: one UTF-8 byte never needs more than two bytes of
  // UTF-16, as "a" becomes 61 00.
  std::string out(in.size() * 4 + 4, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  // iconv moves op past the last byte it wrote, so op, not the size of out, ends the loop that
  // collects the units.
  size_t rc = iconv(cd, &ip, &il, &op, &ol);
  // Closed before the result is checked, so the throw below does not leak the descriptor.
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) throw std::runtime_error("iconv");
  std::u16string units;
  // The low byte comes first. The casts to unsigned char stop sign extension: where char is
  // signed, bytes E9 00 would otherwise give FFE9 instead of 00E9.
  for (char* p = out.data(); p < op; p += 2)
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                          (static_cast<unsigned char>(p[1]) << 8)));
  return units;
}

// A null pointer stands for a none word; it is mapped by hand because building a std::string from
// null is undefined.
std::vector<Nullable<std::string>> Words(std::initializer_list<const char*> words) {
  std::vector<Nullable<std::string>> out;
  for (const char* w : words) out.emplace_back(w ? Nullable<std::string>(w) : std::nullopt);
  return out;
}

// Collects the matches as first unit to last unit, both inclusive. Going through a map makes the
// comparison independent of the order in which MatchAll returns them.
std::map<int32_t, int32_t> AllOf(const DFANode& root, const std::string& text) {
  std::map<int32_t, int32_t> out;
  for (const auto& [b, e] : root.MatchAll(Utf8ToUtf16(text))) out[b] = e;
  return out;
}

}  // namespace

TEST(DFANodeTest, MatchesTheShortestWordAtEachStart) {
  struct Case {
    const char* name;
    std::vector<Nullable<std::string>> words;
    std::string text;
    std::map<int32_t, int32_t> expected;
  };
  // In "xabc" both words start at unit 1, but the match ends at 2 with "ab" and never reaches the
  // "c", hence {1, 2}. A later start still counts even inside an earlier match, as "aaa" shows.
  const std::vector<Case> cases = {
      {"prefix word wins", Words({"ab", "abc"}), "xabc", {{1, 2}}},
      {"every start", Words({"ab", "abc"}), "abab", {{0, 1}, {2, 3}}},
      {"case-sensitive", Words({"ab", "abc"}), "AB", {}},
      {"word at the very end", Words({"ab"}), "xxab", {{2, 3}}},
      {"cut off by the end", Words({"abc"}), "xab", {}},
      {"overlapping starts", Words({"aa"}), "aaa", {{0, 1}, {1, 2}}},
      {"empty and none words add nothing", Words({"", nullptr, "b"}), "ab", {{1, 1}}},
      // U+1F600 is D83D DE00: two units, so the word ends one unit later.
      {"surrogate pair", Words({"\xF0\x9F\x98\x80"}), "x\xF0\x9F\x98\x80", {{1, 2}}},
      // U+1F601 shares the high surrogate but is another word.
      {"shared high surrogate", Words({"\xF0\x9F\x98\x81"}), "\xF0\x9F\x98\x80", {}},
      {"bmp letter", Words({"\xC3\xA9t\xC3\xA9"}), "l'\xC3\xA9t\xC3\xA9", {{2, 4}}},
      {"empty text", Words({"a"}), "", {}},
  };
  for (const auto& c : cases) {
    auto root = DFANode::Build(c.words);
    EXPECT_EQ(AllOf(*root, c.text), c.expected) << c.name;
    // MatchAny has to say yes exactly when MatchAll finds something, so its answer is derived from
    // the same expected map.
    EXPECT_EQ(root->MatchAny(Utf8ToUtf16(c.text)), !c.expected.empty()) << c.name;
  }
}

TEST(DFANodeTest, PrefixWordMarksAnInnerNode) {
  // The longer word goes in first, so "ab" has to mark a node that already exists on the path of
  // "abc" without cutting off the child below it.
  auto root = DFANode::Build(Words({"abc", "ab"}));
  const DFANode* a = root->Child(u'a');
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->isEnd);
  const DFANode* b = a->Child(u'b');
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->isEnd);
  ASSERT_NE(b->Child(u'c'), nullptr);
  EXPECT_TRUE(b->Child(u'c')->isEnd);
  EXPECT_FALSE(root->isEnd);
}

TEST(DFANodeTest, AgreesWithBruteForceOnRandomTexts) {
  // Letters, BMP letters and astral ones (two of which share a high surrogate).
  const std::vector<std::string> alphabet = {
      "a", "b", "c", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81",
      "\xF0\x90\x90\x80"};
  // A fixed seed repeats the same draws on each run with the same library, so the round number
  // printed on failure leads back to the same words and text.
  std::mt19937 rng(20240611);
  // Draws between minLen and maxLen letters of the alphabet. The length counts letters, not bytes
  // or units: three astral letters are twelve bytes and six units.
  auto pick = [&](int minLen, int maxLen) {
    std::string s;
    int len = std::uniform_int_distribution<int>(minLen, maxLen)(rng);
    for (int i = 0; i < len; ++i)
      s += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
    return s;
  };
  for (int round = 0; round < 400; ++round) {
    std::vector<Nullable<std::string>> words;
    std::vector<std::u16string> words16;
    int count = std::uniform_int_distribution<int>(1, 5)(rng);
    for (int i = 0; i < count; ++i) {
      std::string w = pick(1, 3);
      words.emplace_back(w);
      words16.push_back(IconvUtf16(w));
    }
    std::string text = pick(0, 14);
    std::u16string text16 = IconvUtf16(text);
    // Checked before the tree, because AllOf converts with Utf8ToUtf16 while the expected
    // positions come from iconv; a converter difference would otherwise look like a wrong match.
    ASSERT_EQ(Utf8ToUtf16(text), text16);

    std::map<int32_t, int32_t> expected;
    // Tries each word at each unit. compare clips to what is left of the text, so a word running
    // past the end is unequal and needs no check of its own.
    for (size_t b = 0; b < text16.size(); ++b) {
      // Zero means no word found yet, which works because pick(1, 3) never gives an empty word.
      size_t best = 0;
      for (const auto& w : words16)
        if (text16.compare(b, w.size(), w) == 0 && (best == 0 || w.size() < best)) best = w.size();
      // The last unit is inclusive: a two-unit word at b = 1 ends at 1 + 2 - 1 = 2.
      if (best) expected[static_cast<int32_t>(b)] = static_cast<int32_t>(b + best - 1);
    }
    auto root = DFANode::Build(words);
    ASSERT_EQ(AllOf(*root, text), expected) << "round " << round << " text " << text;
  }
}

TEST(SensitiveWordConfigTest, TreeFollowsEveryLoad) {
  SensitiveWordConfig config;
  // Before any load there is no tree.
  EXPECT_FALSE(config.CheckSensitiveWord("ab"));
  EXPECT_TRUE(config.GetAllSensitiveWords("ab").empty());

  // Setting the list is followed by PostLoad each time, as the answers are checked against the
  // list that was present at the last PostLoad.
  config.sensitiveWords = Words({"ab", "abc"});
  config.PostLoad();
  EXPECT_TRUE(config.CheckSensitiveWord("xabc"));
  EXPECT_TRUE(config.CheckSensitiveWord(u"xabc"));
  EXPECT_FALSE(config.CheckSensitiveWord("AB"));
  auto all = config.GetAllSensitiveWords("abab");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(*all.Find(0), 1);
  EXPECT_EQ(*all.Find(2), 3);
  EXPECT_EQ(all.begin()->first, 0);

  // Positions are UTF-16 units: the emoji before the word takes two.
  EXPECT_EQ(*config.GetAllSensitiveWords("\xF0\x9F\x98\x80" "ab").Find(2), 3);
  EXPECT_EQ(*config.GetAllSensitiveWords(u"\U0001F600ab").Find(2), 3);
  // Player text that is not UTF-8 is matched, not refused: each bad byte is one unit.
  EXPECT_EQ(*config.GetAllSensitiveWords("\xFF" "ab").Find(1), 2);

  // A later load without a word list answers like one that never had words.
  config.sensitiveWords.reset();
  // The tree from the first load has to go here; if it stayed, "ab" would still be found.
  config.PostLoad();
  EXPECT_FALSE(config.CheckSensitiveWord("ab"));
  EXPECT_TRUE(config.GetAllSensitiveWords("ab").empty());
}
