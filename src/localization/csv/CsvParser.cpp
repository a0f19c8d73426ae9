/*
 * Reads one language's texts out of a '|'-separated table, or cuts the whole table into cells.
 * ReadTable checks size and encoding and then uses the table form of ParseLocalizationCSV. Both
 * forms of that method share ReadColumn, which drives a CellReader and hands each id and text to a
 * store callback. Parse works on its own, line by line, and leaves escapes alone.
 */
#include "localization/csv/CsvParser.h"

#include "engine/text/Utf.h"
#include "localization/csv/CsvException.h"

namespace Framework::Csv {

namespace {

// Walks the table cell by cell. The bytes it looks at are ASCII, which no
// byte of a longer UTF-8 character equals, so bytes serve as well as UTF-16 units.
class CellReader {
 public:
  // The capacity is only a first reservation for the cell buffer; longer cells still grow it.
  CellReader(std::string_view text, size_t capacity) : text_(text) { cell_.reserve(capacity); }

  bool AtEnd() const { return pos_ >= text_.size(); }
  // Reads one cell into cell(); answers whether a line break ended it (the
  // end of the text ends a cell and a line too).
  bool Next(bool unescape) {
    cell_.clear();
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '|') {
        ++pos_;
        return false;
      }
      if (c == '\n') {
        ++pos_;
        return true;
      }
      if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
        pos_ += 2;
        return true;
      }
      if (unescape && c == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] == 'n') {
        cell_ += '\n';
        pos_ += 2;
        continue;
      }
      cell_ += c;
      ++pos_;
    }
    return true;
  }
  const std::string& cell() const { return cell_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  std::string cell_;
};

// Finds the language's position in the header, then stores that cell of each row. With the header
// "KEY|en|fr" and the language "fr" the column is 2, so the row "a|x|y" stores ("a", "y"). A row
// too short to reach the column stores nothing.
template <class Store>
void ReadColumn(std::string_view text, const std::string& language, size_t capacity, Store store) {
  if (text.empty()) return;
  CellReader reader(text, capacity);
  size_t column = 0;
  bool found = false;
  size_t headerCells = 0;
  bool lineEnded = false;
  while (!lineEnded) {
    lineEnded = reader.Next(false);
    // The first matching header cell wins. The loop still reads the header to its end, so that the
    // reader then stands at the first row.
    if (!found && reader.cell() == language) {
      column = headerCells;
      found = true;
    }
    ++headerCells;
  }
  if (!found) column = headerCells;
  // Column 0 holds the ids, so asking for the key column's own title reads nothing.
  if (column == 0 || reader.AtEnd()) return;
  std::string id;
  size_t position = 0;
  while (!reader.AtEnd()) {
    const bool endOfLine = reader.Next(true);
    // The id is copied because the next call to Next overwrites the reader's cell.
    if (position == 0) id = reader.cell();
    if (position == column) store(id, reader.cell());
    position = endOfLine ? 0 : position + 1;
  }
}

}  // namespace

std::shared_ptr<LocalizationTable> CsvParser::ParseLocalizationCSV(std::string_view text, const std::string& language,
                                                                   std::shared_ptr<LocalizationTable> table, bool clear,
                                                                   size_t capacity) {
  if (!table) {
    table = std::make_shared<LocalizationTable>();
  } else if (clear) {
    table->clear();
  }
  // For an id that appears twice the later row wins; the pair form below keeps both rows.
  ReadColumn(text, language, capacity, [&](const std::string& id, const std::string& value) { (*table)[id] = value; });
  return table;
}

std::vector<std::pair<std::string, std::string>> CsvParser::ParseLocalizationCSV(std::string_view text,
                                                                                 const std::string& language,
                                                                                 size_t capacity) {
  std::vector<std::pair<std::string, std::string>> rows;
  ReadColumn(text, language, capacity, [&](const std::string& id, const std::string& value) { rows.emplace_back(id, value); });
  return rows;
}

std::shared_ptr<LocalizationTable> CsvParser::ReadTable(std::string_view text, const std::string& language) {
  if (text.size() > MaxTableBytes) throw CsvException("The table is larger than " + std::to_string(MaxTableBytes) + " bytes");
  // Text that changes on the way to UTF-16 and back is refused. The size test comes first, so this
  // conversion never runs on an oversized table.
  if (engine::text::Utf16ToUtf8(engine::text::Utf8ToUtf16(text)) != text)
    throw CsvException("The table is not UTF-8 text");
  return ParseLocalizationCSV(text, language, nullptr, false, 300);
}

std::vector<std::vector<std::string>> CsvParser::Parse(std::string_view text) const {
  std::vector<std::vector<std::string>> rows;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // A '\r' is dropped only when a '\n' follows it; on a last line without a break it stays part
    // of the cell.
    if (!line.empty() && line.back() == '\r' && end < text.size()) line.remove_suffix(1);
    if (!line.empty()) {
      std::vector<std::string> cells;
      size_t from = 0;
      for (;;) {
        const size_t bar = line.find('|', from);
        // "a||b" gives "a", "" and "b", and "a|" gives "a" and "": empty cells are kept.
        cells.emplace_back(line.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
        if (bar == std::string_view::npos) break;
        from = bar + 1;
      }
      rows.push_back(std::move(cells));
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return rows;
}

}  // namespace Framework::Csv
