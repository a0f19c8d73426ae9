/*
 * Checks how dialogue text is split into words and tags, and the help text that lists the tags. A
 * table of inputs drives one parameterised test, which compares type and parameter of each token
 * and then the complete list of logged messages. Two separate tests pin the numbers of some token
 * types and the layout of the help.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "story/text/TextTagParser.h"

namespace {

using Framework::TextTagParser;
using Type = TextTagParser::TokenType;
using Tokens = std::vector<TextTagParser::Token>;

// One row of the table. The name becomes part of the GoogleTest test name, so it has to be unique
// and made of letters and digits.
struct TokenCase {
  const char* name;
  std::string text;
  Tokens expected;
  std::string warning;  // a log line expected, empty when none may be written
};

// A tag without "=" has an empty parameter, and one with it keeps all that follows the first "=":
// "{m=a=b}" gives "a=b". Trimming a parameter removes more kinds of blank than trimming words
// after a clear, hence the separate rows. When adding text after a hex escape, mind that the
// escape swallows following hex digits, so a word starting with a to f needs a split literal.
const TokenCase kTokenCases[] = {
    {"PlainWordsAreOneToken", "Hello, world", {{Type::Words, "Hello, world"}}, ""},
    {"WordsAroundTags", "Hello {b}world{/b}!",
     {{Type::Words, "Hello "}, {Type::BoldStart, ""}, {Type::Words, "world"}, {Type::BoldEnd, ""}, {Type::Words, "!"}},
     ""},
    {"ExactTags", "{b}{/b}{i}{/i}{h}{/h}",
     {{Type::BoldStart, ""}, {Type::BoldEnd, ""}, {Type::ItalicStart, ""}, {Type::ItalicEnd, ""},
      {Type::HighlightStart, ""}, {Type::HighlightEnd, ""}},
     ""},
    {"ColourAndLinkTagsKeepTheirParameter", "{color=#FF000080}{/color}{a=https://x.test/?q=1}{/a}",
     {{Type::ColorStart, "#FF000080"}, {Type::ColorEnd, ""}, {Type::LinkStart, "https://x.test/?q=1"}, {Type::LinkEnd, ""}},
     ""},
    {"WaitTags", "{wi}{wc}{wp}{wp=0.5}{/wp}{w}{w=2}",
     {{Type::WaitForInputNoClear, ""}, {Type::WaitForInputAndClear, ""}, {Type::WaitOnPunctuationStart, ""},
      {Type::WaitOnPunctuationStart, "0.5"}, {Type::WaitOnPunctuationEnd, ""}, {Type::Wait, ""}, {Type::Wait, "2"}},
     ""},
    {"SpeedClearAndExit", "{c}{s}{s=30}{/s}{x}",
     {{Type::Clear, ""}, {Type::SpeedStart, ""}, {Type::SpeedStart, "30"}, {Type::SpeedEnd, ""}, {Type::Exit, ""}}, ""},
    {"PrefixTagsOfTheBoxAndTheSound",
     "{m=Hint}{vpunch=0.5}{hpunch}{punch=2}{flash=0.3}{audio=Thunder}{audioloop=Rain}{audiopause=Rain}{audiostop=Rain}",
     {{Type::Message, "Hint"}, {Type::VerticalPunch, "0.5"}, {Type::HorizontalPunch, ""}, {Type::Punch, "2"},
      {Type::Flash, "0.3"}, {Type::Audio, "Thunder"}, {Type::AudioLoop, "Rain"}, {Type::AudioPause, "Rain"},
      {Type::AudioStop, "Rain"}},
     ""},
    // Prefix rules match more than their names: these are punches and a flash.
    {"PrefixesMatchLongerTags", "{punchline}{flashy}{vpunching}",
     {{Type::Punch, ""}, {Type::Flash, ""}, {Type::VerticalPunch, ""}}, ""},
    {"TheParameterIsTrimmedAndTakesEverythingAfterTheFirstEquals", "{w= 0.5\t}{m=a=b}{color=\xE3\x80\x80red }",
     {{Type::Wait, "0.5"}, {Type::Message, "a=b"}, {Type::ColorStart, "red"}}, ""},
    {"AnUnknownTagIsDroppedWithAWarning", "A{shake=1}B", {{Type::Words, "A"}, {Type::Words, "B"}},
     "Invalid text tag shake=1"},
    {"TheTagIsNotTrimmed", "{ b }x", {{Type::Words, "x"}}, "Invalid text tag  b "},
    {"NamesAreCaseSensitive", "{B}x", {{Type::Words, "x"}}, "Invalid text tag B"},
    {"EmptyBracesVanishSilently", "A{}B", {{Type::Words, "A"}, {Type::Words, "B"}}, ""},
    {"AnUnclosedBraceStaysInTheWords", "an unclosed {b stays", {{Type::Words, "an unclosed {b stays"}}, ""},
    {"ATagNeverSpansALineBreak", "{b\n}", {{Type::Words, "{b\n}"}}, ""},
    {"TheShortestRunToAClosingBrace", "{b}}", {{Type::BoldStart, ""}, {Type::Words, "}"}}, ""},
    {"BlanksAfterAClearAreDropped", "One{c} \t\r\nTwo{wc}\n\nThree",
     {{Type::Words, "One"}, {Type::Clear, ""}, {Type::Words, "Two"}, {Type::WaitForInputAndClear, ""},
      {Type::Words, "Three"}},
     ""},
    {"OnlyTheWordsDirectlyAfterTheClear", "{c}{b} Two",
     {{Type::Clear, ""}, {Type::BoldStart, ""}, {Type::Words, " Two"}}, ""},
    // Only space, tab, carriage return and line feed go.
    {"OtherSpacesAfterAClearStay", "{c}\xE3\x80\x80Two", {{Type::Clear, ""}, {Type::Words, "\xE3\x80\x80Two"}}, ""},
    {"BlanksAfterAWaitForInputWithoutClearingStay", "{wi} Two", {{Type::WaitForInputNoClear, ""}, {Type::Words, " Two"}},
     ""},
    {"ADroppedTagBetweenKeepsTheTrim", "{c}{shake} Two", {{Type::Clear, ""}, {Type::Words, "Two"}},
     "Invalid text tag shake"},
};

class TokenizeTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizeTest, Tokens) {
  engine::Engine engine;
  // Must exist before Tokenize runs, since the warnings are read back from its log lines.
  engine::ScreenHarness harness(engine);
  const TokenCase& c = GetParam();
  const Tokens tokens = TextTagParser::Tokenize(c.text);
  // An assertion that ends the test, because the loop below indexes expected with the positions of
  // tokens.
  ASSERT_EQ(tokens.size(), c.expected.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Compared as integers so that a failure prints the type numbers.
    EXPECT_EQ(static_cast<int>(tokens[i].type), static_cast<int>(c.expected[i].type)) << "token " << i;
    EXPECT_EQ(tokens[i].param, c.expected[i].param) << "token " << i;
  }
  std::vector<std::string> warnings;
  for (const auto& line : harness.logLines()) warnings.push_back(line.message);
  if (c.warning.empty()) {
    // The streamed part is evaluated only when the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
  } else {
    // Compares the whole list, so a second message or a repeated warning fails as well.
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
  }
}

// Names each test after its row, so a failure shows the rule that broke instead of an index.
INSTANTIATE_TEST_SUITE_P(Table, TokenizeTest, ::testing::ValuesIn(kTokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The four values are spread over the range, so a type inserted between two of them is noticed if
// it shifts the later numbers.
TEST(TextTagParserTest, TheTokenTypesKeepTheirNumbers) {
  EXPECT_EQ(static_cast<int>(Type::Words), 1);
  EXPECT_EQ(static_cast<int>(Type::HighlightStart), 10);
  EXPECT_EQ(static_cast<int>(Type::Exit), 20);
  EXPECT_EQ(static_cast<int>(Type::AudioStop), 29);
}

TEST(TextTagParserTest, TagHelpListsTheTagsInGroups) {
  const std::string help = TextTagParser::GetTagHelp();
  std::vector<std::string> lines;
  size_t start = 0;
  // Only text that ends in a line feed becomes a line. For "a\nb" the loop stores "a" and leaves
  // start at 2 while the size is 3, which the check after the loop reports.
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(help.substr(start, end - start));
  EXPECT_EQ(start, help.size()) << "every line ends with a line feed";
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "\t{b} Bold Text {/b}");
  // Blank lines at 3, 10 and 15 separate the groups, so adding a tag to one group moves the
  // indices of those after it.
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "\t{s}, {s=60} Writing speed (chars per sec){/s}");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[11], "\t{x} Exit, advance to the next command without waiting for input");
  EXPECT_EQ(lines[14], "\t{shake=1} Shake screen (intensity)");
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(lines[20], "\t{audiostop=AudioObjectName} Stop Audio");
  for (const std::string& line : lines) {
    // The blank separators have no leading tab and would fail the check.
    if (!line.empty()) {
      EXPECT_EQ(line[0], '\t') << line;
    }
  }
}

}  // namespace
