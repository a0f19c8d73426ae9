/*
 * Runs the static StringUtils helpers over tables of inputs and exact answers, with no state
 * shared between the tests. A failing row prints its own input, or is named by a trace, so it can
 * be found without counting rows. URL escaping is held against libcurl as the reference, and
 * relative paths are checked together with what they log.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/tests/TestSupport.h"
#include "foundation/util/helpers/StringUtils.h"

namespace {

using Framework::Utils::StringUtils;

// An opening brace hides everything up to its closing one, or to the end when none follows, so
// "a{b" counts only the a. A closing brace without an opener counts as plain text: "a}b" is 3. In
// the last row the moon takes two units, the space one and the CJK character one, which makes 4.
TEST(StringUtilsTest, RichTextLengthCountsUtf16UnitsOutsideBraces) {
  struct Case {
    const char* text;
    int length;
  } cases[] = {
      {"", 0},
      {"ab{color=red}cd{/color}", 4},
      {"{b}x", 1},
      {"a{b", 1},
      {"a}b", 3},
      {"{}", 0},
      {"}{", 1},
      {"caf\xC3\xA9", 4},                       // é is one unit
      {"\xF0\x9F\x98\x80!", 3},                 // an emoji beyond U+FFFF is two units
      {"{i}\xF0\x9F\x8C\x99{/i} \xE6\x9C\x88", 4},  // markup skipped around an emoji and a CJK character
  };
  for (const Case& c : cases) EXPECT_EQ(StringUtils::RichTextLength(c.text), c.length) << c.text;
}

TEST(StringUtilsTest, EscapeURLMatchesCurl) {
  CURL* curl = curl_easy_init();
  // ASSERT leaves the test here, so the loop never runs with a null handle.
  ASSERT_NE(curl, nullptr);
  for (const char* text : {"a b&c=d/e?f", "caf\xC3\xA9 \xF0\x9F\x98\x80", "-_.~AZaz09", "%+#"}) {
    // Length 0 tells curl to measure the text with strlen. The result belongs to the caller and
    // must go back through curl_free.
    char* escaped = curl_easy_escape(curl, text, 0);
    EXPECT_EQ(StringUtils::EscapeURL(text), escaped) << text;
    curl_free(escaped);
  }
  curl_easy_cleanup(curl);
  // A fixed answer beside the comparison: a space becomes %20, not a plus sign.
  EXPECT_EQ(StringUtils::EscapeURL("a b"), "a%20b");
}

// The discount is rounded to whole steps of the given size: 7.5 of 10 is 25 percent off, five
// steps of 5, hence "25". The two tie rows use prices that binary floats hold exactly, so they
// really land on a half. A price above the original gives a negative percentage.
TEST(StringUtilsTest, SalePercentage) {
  struct Case {
    float current;
    float original;
    int round;
    const char* text;
  } cases[] = {
      {7.5f, 10, 5, "25"},
      {8, 10, 5, "20"},
      {4.99f, 9.99f, 1, "50"},
      {9, 10, 10, "10"},
      {7.5f, 10, 10, "20"},   // 2.5 steps round to the even 2
      {2.5f, 10, 10, "80"},   // 7.5 steps round to the even 8
      {12, 10, 5, "-20"},
      {1, 0, 5, "0"},          // no original price
      {1, 10, 0, "0"},         // no rounding step
  };
  for (const Case& c : cases)
    EXPECT_EQ(StringUtils::ComputeSalePercentage(c.current, c.original, c.round), c.text)
        << c.current << " of " << c.original << " by " << c.round;
}

TEST(StringUtilsTest, RelativePathStaysInsideItsBase) {
  struct Case {
    const char* base;
    const char* path;
    // An empty string means the path is the base itself; nullopt means there is no relative path.
    std::optional<std::string> relative;
    const char* error;
  } cases[] = {
      {"/data/content", "/data/content/story/ep1.json", "story/ep1.json", nullptr},
      {"/data/content/", "/data/content/story", "story", nullptr},
      {"C:\\data", "C:\\data\\x.txt", "x.txt", nullptr},
      {"/data/content", "/data/content", "", nullptr},
      {"/data/content", "/data", std::nullopt, "Base path is longer than path."},
      {"/data/content", "/data/contents/x", std::nullopt, "Path is outside the base path."},
      {"/data/content", "/other/content/x", std::nullopt, "Path is outside the base path."},
      {"/data/content", "/data/content/../secret", std::nullopt, "Path is outside the base path."},
      {"/data/content", "/data/content/a/../../b", std::nullopt, "Path is outside the base path."},
      {"", "x", std::nullopt, "Path is outside the base path."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " | " + c.path);
    // Made anew for each row, so an error logged by one row cannot satisfy or spoil the check of
    // the next.
    engine::test::LogCapture log;
    EXPECT_EQ(StringUtils::ComputeRelativePath(c.base, c.path), c.relative);
    if (c.error) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

TEST(StringUtilsTest, SmallTextHelpers) {
  // The array text goes in unchanged, and the comparison is exact down to the spaces.
  EXPECT_EQ(StringUtils::WrapJsonArrayToObject("[1,2]", "array"), "{ \"array\": [1,2]}");
  EXPECT_EQ(StringUtils::CurrencyCodeToCurrencySymbol("EUR"), "\xE2\x82\xAC");
  EXPECT_EQ(StringUtils::CurrencyCodeToCurrencySymbol("USD"), "$");
  EXPECT_EQ(StringUtils::CurrencyCodeToCurrencySymbol("CAD"), "$");
  // A code without a symbol in the helper comes back as it was given.
  EXPECT_EQ(StringUtils::CurrencyCodeToCurrencySymbol("GBP"), "GBP");
}

}  // namespace
