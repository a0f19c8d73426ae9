/*
 * Pairs parts with labels by position and stops at the shorter list: "a,b,c" with two labels drops
 * "c". An empty text leaves the labels as they are.
 */
#include "ui/controls/UIReplaceText.h"

#include "localization/manager/LocalizableString.h"
#include "ui/controls/PopUpTextParts.h"

namespace Lanternfall::UI {

void UIReplaceText::Replace(std::string text) {
  if (targets.empty() || text.empty()) return;
  const std::vector<std::string> parts = SplitPopUpParameter(text);
  for (size_t i = 0; i < parts.size() && i < targets.size(); ++i) {
    if (engine::Label* label = targets[i].Get()) label->SetText(Framework::LocalizableString(parts[i]).localized());
  }
}

}  // namespace Lanternfall::UI
