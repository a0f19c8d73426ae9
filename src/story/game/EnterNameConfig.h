#pragma once
#include <string>

#include "storytool/settings/FablerSettings.h"

namespace Lanternfall::UI {

// The rules of a name box: a pattern the name must match (a match anywhere
// counts, so the default is anchored) and whether the forbidden words apply.
class EnterNameConfig {
 public:
  static constexpr const char* kBlankHint = "CREAT_NAME_ERROR_BLANK";
  static constexpr const char* kPatternHint = "CREAT_NAME_ERROR_MAX";
  static constexpr const char* kForbiddenHint = "CREAT_NAME_ERROR_BLOCK";

  // Up to 8 characters of any kind but a line break, or up to 16 all in U+0000 to U+00FF.
  EnterNameConfig() : limit(Framework::FablerSettings::DefaultEnterNameRegex()) {}
  EnterNameConfig(std::string pattern, bool sensitiveWords) : limit(std::move(pattern)), sensitiveWords(sensitiveWords) {}

  // The hint id a typed name is refused with, checked in this order: blank,
  // the pattern (on the text as typed), the forbidden words (spaces removed
  // first, so a word spelt out with spaces is still found); "" when it passes.
  std::string Refusal(const std::string& text) const;

  std::string limit;
  bool sensitiveWords = true;
};

}  // namespace Lanternfall::UI
