#pragma once
// Localization tables: '|'-separated cells without quoting, lines ending in
// "\n" or "\r\n" (a lone "\r" is an ordinary character), the first line the
// key column's title and the language codes, every other line an id and its
// texts. Inside a row's cell '\' 'n' stands for a line break.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Framework::Csv {

using LocalizationTable = std::map<std::string, std::string>;

class CsvParser {
 public:
  static constexpr size_t MaxTableBytes = 16u << 20;

  // Reads the language's column into table in one pass, adding ids and
  // replacing the texts of ids already there; with clear it empties the table
  // first. A null table is made and given back. A last row without its line
  // break is read too. Nothing is read when the language is no column.
  static std::shared_ptr<LocalizationTable> ParseLocalizationCSV(std::string_view text, const std::string& language,
                                                                 std::shared_ptr<LocalizationTable> table, bool clear,
                                                                 size_t capacity);
  // The same reading as (id, text) pairs in row order.
  static std::vector<std::pair<std::string, std::string>> ParseLocalizationCSV(std::string_view text,
                                                                               const std::string& language,
                                                                               size_t capacity);
  // The checked form for files: throws CsvException for text that is not
  // UTF-8 or is larger than MaxTableBytes.
  static std::shared_ptr<LocalizationTable> ReadTable(std::string_view text, const std::string& language);

  // Every non-empty line cut at each '|', without the escape: a line of n
  // separators gives n + 1 cells.
  std::vector<std::vector<std::string>> Parse(std::string_view text) const;
};

}  // namespace Framework::Csv
