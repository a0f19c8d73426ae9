/*
 * Cuts at each comma and keeps empty parts: "a,,b" gives "a", "" and "b", and an empty text gives
 * one empty part.
 */
#include "ui/controls/PopUpTextParts.h"

namespace Lanternfall::UI {

std::vector<std::string> SplitPopUpParameter(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace Lanternfall::UI
