// Enumeration texts as the record readers parse them: member names as they
// stand are found through a table made at registration, and everything else
// (trimming, comma lists, digits) as before. Odd names must neither be found
// where the rules do not find them nor be missed where they do.
#include <gtest/gtest.h>

#include <string>

#include "foundation/records/EnumDeclaration.h"

using namespace Kestrix::BaseGame;

namespace {

enum class Odd : int32_t {};

TEST(EnumNameParseTest, NamesAsTheRulesFindThem) {
  EnumDeclaration<Odd> e("Odd");
  e.Member("Alpha", Odd{1})
      .Member("_id", Odd{2})
      .Member("s_t", Odd{3})
      .Member("Alpha", Odd{4})  // a repeated name: the first one counts
      .Member(" Spaced", Odd{5})
      .Member("Comma,Name", Odd{6})
      .Member("A_Really_Long_Member_Name_Past_Sixteen", Odd{7})
      .Member("Alphb", Odd{8});
  struct Case {
    const char* text;
    bool parses;
    int32_t value;
  };
  const Case cases[] = {
      {"Alpha", true, 1},
      {"_id", true, 2},
      {"s_t", true, 3},
      {"Alphb", true, 8},
      {"A_Really_Long_Member_Name_Past_Sixteen", true, 7},
      {" Alpha ", true, 1},
      {"Alpha, Alphb", true, 9},
      {"7", true, 7},
      {"Alph", false, 0},
      {"alpha", false, 0},
      {"Alphaa", false, 0},
      {"A_Really_Long_Member_Name_Past_SixteeN", false, 0},
      {"A_Really_Lxng_Member_Name_Past_Sixteen", false, 0},
      // Trimmed before it is looked up, so the name with its space is never found.
      {" Spaced", false, 0},
      // Split at the comma first.
      {"Comma,Name", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = 0;
    std::string error;
    EXPECT_EQ(e.TryParse(c.text, value, &error), c.parses) << '"' << c.text << '"';
    if (c.parses) EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    else EXPECT_FALSE(error.empty()) << '"' << c.text << '"';
  }
}

}  // namespace
