#include "story/game/EnterNameConfig.h"

#include <algorithm>

#include "engine/device/Log.h"
#include "engine/text/Regex.h"
#include "game/facade/DataCenter.h"
#include "storytool/settings/NamePattern.h"

namespace Lanternfall::UI {

std::string EnterNameConfig::Refusal(const std::string& text) const {
  if (text.empty()) return kBlankHint;
  try {
    if (!Framework::NamePattern::IsMatch(limit, text)) return kPatternHint;
  } catch (const engine::text::RegexException& e) {
    // A broken pattern in the settings refuses every name rather than taking any.
    engine::Log::Error(std::string("Name pattern does not compile: ") + e.what());
    return kPatternHint;
  }
  if (!sensitiveWords) return "";
  // Only the plain space goes: tabs and other blanks stay part of the name.
  std::string joined = text;
  joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
  auto words = Data::DataCenter::Instance().SensitiveWordConfig();
  if (words && words->CheckSensitiveWord(joined)) return kForbiddenHint;
  return "";
}

}  // namespace Lanternfall::UI
