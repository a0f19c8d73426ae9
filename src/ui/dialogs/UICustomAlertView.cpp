/*
 * Loads one opening's texts, action and close rule into the dialog and opens it last. A label that
 * cannot be reached is skipped, and the dialog still opens.
 */
#include "ui/dialogs/UICustomAlertView.h"

namespace Lanternfall::UI {

void UICustomAlertView::Show(const NullableText& content, const NullableText& buttonText,
                             std::function<void()> onButton, bool close) {
  action = std::move(onButton);
  autoClose = close;
  if (engine::Label* label = contentLabel.Get()) label->SetText(content.value_or(""));
  if (engine::Label* label = buttonLabel.Get()) label->SetText(buttonText.value_or(defaultButtonText));
  Open();
}

}  // namespace Lanternfall::UI
