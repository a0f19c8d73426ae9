#pragma once
#include <string>
#include <string_view>

namespace Framework::Csv {

// A line break inside a table cell is written as the two characters '\' 'n'.
class CSVSupport {
 public:
  static std::string Escape(std::string_view text);
  static std::string Unescape(std::string_view text);
};

}  // namespace Framework::Csv
