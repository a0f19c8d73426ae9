/*
 * Checks how localization tables are read from pipe-separated text, where the header row names the
 * columns and the requested language picks the one whose cells become the texts. One table of
 * cases runs through two ParseLocalizationCSV overloads, one filling a table and one returning
 * rows, so both have to agree. The other tests cover merging, the checked reader, the line
 * splitter, the line-break escapes and the fuzz entry.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/File.h"
#include "localization/csv/CSVSupport.h"
#include "localization/csv/CsvException.h"
#include "localization/csv/CsvParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Framework::Csv::CsvParser;
using Table = Framework::Csv::LocalizationTable;

// An unknown language is expected to read the column just past the header: KEY, en and fr are
// cells 0 to 2, so "de" reads cell 3. LONG has that cell and gives "fourth"; HELLO has none and
// gives no entry.
const struct {
  const char* name;
  const char* text;
  const char* language;
  Table expected;
} kColumnCases[] = {
    {"French", "KEY|en|fr\nHELLO|Hi|Salut\n", "fr", {{"HELLO", "Salut"}}},
    {"English", "KEY|en|fr\nHELLO|Hi|Salut\n", "en", {{"HELLO", "Hi"}}},
    {"EscapedLineBreak", "KEY|en\nA|one\\ntwo\nB|c:\\path\n", "en", {{"A", "one\ntwo"}, {"B", "c:\\path"}}},
    {"NoSuchLanguage", "KEY|en|fr\nHELLO|Hi|Salut\nLONG|a|b|fourth\n", "de", {{"LONG", "fourth"}}},
    {"TheKeyTitle", "KEY|en\nHELLO|Hi\n", "KEY", {}},
    {"LastRowWithoutLineBreak", "KEY|en\nA|one\nB|two", "en", {{"A", "one"}, {"B", "two"}}},
    {"LaterRowWins", "KEY|en\nA|one\nA|again\n", "en", {{"A", "again"}}},
    {"CrLfAndALoneCr", "KEY|en\r\nA|one\r\nB|x\ry\r\n", "en", {{"A", "one"}, {"B", "x\ry"}}},
    {"QuotesAreText", "KEY|en\nQ|\"hi\"\n", "en", {{"Q", "\"hi\""}}},
    {"OnlyTheHeader", "KEY|en", "en", {}},
    {"Empty", "", "en", {}},
};

TEST(CsvParserTest, ReadsOneLanguageColumn) {
  for (const auto& c : kColumnCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(*CsvParser::ParseLocalizationCSV(c.text, c.language, nullptr, false, 300), c.expected);
    Table fromRows;
    // Assigning in row order lets a later duplicate overwrite an earlier one, as LaterRowWins
    // expects.
    for (const auto& [id, text] : CsvParser::ParseLocalizationCSV(c.text, c.language, 1)) fromRows[id] = text;
    EXPECT_EQ(fromRows, c.expected);
  }
}

TEST(CsvParserTest, ClearDecidesWhetherEarlierTextsStay) {
  auto table = std::make_shared<Table>(Table{{"OLD", "x"}, {"A", "old"}});
  CsvParser::ParseLocalizationCSV("KEY|en\nA|new\n", "en", table, false, 300);
  EXPECT_EQ(*table, (Table{{"A", "new"}, {"OLD", "x"}}));
  CsvParser::ParseLocalizationCSV("KEY|en\nA|new\n", "en", table, true, 300);
  EXPECT_EQ(*table, (Table{{"A", "new"}}));
}

TEST(CsvParserTest, TheCheckedReaderRefusesWhatIsNoText) {
  // The byte 0xFF occurs nowhere in UTF-8, and a single one refuses the whole table, not just its
  // row.
  EXPECT_THROW(CsvParser::ReadTable("KEY|en\nA|\xFF\n", "en"), Framework::Csv::CsvException);
  EXPECT_THROW(CsvParser::ReadTable(std::string(CsvParser::MaxTableBytes + 1, 'a'), "en"), Framework::Csv::CsvException);
  EXPECT_EQ(*CsvParser::ReadTable("KEY|en\nA|\xC3\xA9t\xC3\xA9\n", "en"), (Table{{"A", "\xC3\xA9t\xC3\xA9"}}));
}

TEST(CsvParserTest, ParseCutsLinesIntoCells) {
  // A line has one cell more than it has separators, so "|" gives two empty cells and "||" three.
  // The empty line gives no row at all.
  const auto rows = CsvParser().Parse("a|b\n|\n\n||\r\nlast");
  const std::vector<std::vector<std::string>> expected = {{"a", "b"}, {"", ""}, {"", "", ""}, {"last"}};
  EXPECT_EQ(rows, expected);
}

TEST(CsvParserTest, EscapeAndUnescapeAreInverse) {
  using Framework::Csv::CSVSupport;
  EXPECT_EQ(CSVSupport::Escape("a\nb\n"), "a\\nb\\n");
  EXPECT_EQ(CSVSupport::Unescape("a\\nb\\x"), "a\nb\\x");
  EXPECT_EQ(CSVSupport::Unescape(CSVSupport::Escape("one\ntwo")), "one\ntwo");
}

TEST(CsvParserTest, TheFuzzEntryNeverLetsAnythingOut) {
  std::string text;
  ASSERT_TRUE(engine::File::ReadAll(std::filesystem::path(LNF_SOURCE_DIR) / "content/localization/Localization.csv", text));
  for (size_t n = 0; n <= text.size(); ++n) {
    std::string piece = text.substr(0, n);
    // Flipping the top two bits damages the middle byte: 'A', 0x41, becomes 0x81, which is not
    // valid UTF-8 on its own. The empty piece has no byte to flip.
    if (n > 0) piece[n / 2] ^= 0xC0;
    EXPECT_NO_THROW(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(piece.data()), piece.size()));
  }
}

}  // namespace
