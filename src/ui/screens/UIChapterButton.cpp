/*
 * Keeps a chapter button's number and label in step, and hands the number to the listeners on a
 * tap.
 */
#include "ui/screens/UIChapterButton.h"

#include "localization/manager/LocalizableString.h"

namespace Lanternfall::UI {

void UIChapterButton::SetIndex(int value) {
  index = value;
  SetTextByIndex(value);
}

// Changes the label only; the number a tap reports stays what SetIndex last stored.
void UIChapterButton::SetTextByIndex(int value) {
  if (engine::Label* label = chapterLabel.Get())
    label->SetText(Framework::LocalizableString(localizableString + std::to_string(value)).localized());
}

void UIChapterButton::OnClicked() { onClicked.Invoke(index); }

}  // namespace Lanternfall::UI
