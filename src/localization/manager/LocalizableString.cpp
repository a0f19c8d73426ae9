/*
 * Looks the id up anew on each call, so a language switch shows at the next read, and formats the
 * text if arguments are set.
 */
#include "localization/manager/LocalizableString.h"

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "localization/manager/LocalizationManager.h"

namespace Framework {

std::string LocalizableString::localized() const {
  const std::string text = LocalizationManager::GetLocalizedString(stringID).value_or("");
  if (!arguments) return text;
  // An argument list that is set but empty still goes through the formatter; only an unset one
  // skips it.
  std::vector<engine::text::FormatArg> args;
  args.reserve(arguments->size());
  for (const auto& a : *arguments) {
    std::visit([&](const auto& value) { args.emplace_back(value); }, a);
  }
  try {
    return engine::text::FormatWith(text, args);
  } catch (const engine::text::FormatException& error) {
    engine::Log::Warning("The text of \"" + stringID.value_or("") + "\" does not format: " + error.what());
    return text;
  }
}

}  // namespace Framework
