#pragma once
#include <stdexcept>

namespace Framework::Csv {

// A table that cannot be read: not UTF-8 text, or beyond the size limit.
class CsvException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Framework::Csv
