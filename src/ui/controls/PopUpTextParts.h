#pragma once
#include <string>
#include <vector>

namespace Lanternfall::UI {

// A popup's text parameter split at every comma, nothing trimmed: "a, b"
// gives "a" and " b".
std::vector<std::string> SplitPopUpParameter(const std::string& text);

}  // namespace Lanternfall::UI
