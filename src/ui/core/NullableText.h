#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"
#include "localization/manager/LocalizableString.h"

namespace Lanternfall::UI {

// Dialog texts: none means "the view's default".
using NullableText = Kestrix::BaseGame::Nullable<std::string>;

// The text of a localizable string at this moment; none when no id is set.
inline NullableText Localize(const Framework::LocalizableString& text) {
  if (!text.stringID) return std::nullopt;
  return text.localized();
}

}  // namespace Lanternfall::UI
