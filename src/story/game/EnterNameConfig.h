#pragma once
#include <string>

#include "storytool/settings/FablerSettings.h"

namespace Lanternfall::UI::View {

// The rules of a name box: a pattern the name must match (a match anywhere
// counts, so the default is anchored) and whether the forbidden words apply.
class EnterNameConfig {
 public:
  // Up to 8 characters of any kind but a line break, or up to 16 all in U+0000 to U+00FF.
  EnterNameConfig() : limit(Framework::FablerSettings::DefaultEnterNameRegex()) {}
  EnterNameConfig(std::string pattern, bool sensitiveWords) : limit(std::move(pattern)), sensitiveWords(sensitiveWords) {}

  std::string limit;
  bool sensitiveWords = true;
};

}  // namespace Lanternfall::UI::View
