/*
 * Turns line breaks into their two-character form and back, each in a single pass from left to
 * right.
 */
#include "localization/csv/CSVSupport.h"

namespace Framework::Csv {

std::string CSVSupport::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string CSVSupport::Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The length is tested before looking ahead, so a backslash at the very end is copied
    // unchanged.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace Framework::Csv
