/*
 * Carries a button press through to closing for dialogs with a left and a right side, and fills
 * their labels. An auto-closing press goes through the virtual Dismiss, so a derived dialog can
 * change how it is put away.
 */
#include "ui/dialogs/UITwoButtonView.h"

namespace Lanternfall::UI {

void UITwoButtonView::Press(const std::function<void()>& side) {
  // Read before the action runs, since the action can change autoClose.
  const bool closeAfter = autoClose;
  // A copy: the action may close the dialog, which drops it.
  if (std::function<void()> run = side) run();
  if (closeAfter) Dismiss();
}

void UITwoButtonView::Close() {
  UIView::Close();
  // Empty actions make a later press run nothing, and whatever they captured is released here.
  leftAction = nullptr;
  rightAction = nullptr;
}

void UITwoButtonView::SetTexts(const NullableText& content, const NullableText& leftText,
                               const NullableText& rightText, const std::string& defaultLeft,
                               const std::string& defaultRight) {
  if (engine::Label* label = contentLabel.Get()) label->SetText(content.value_or(""));
  if (engine::Label* label = leftTextLabel.Get()) label->SetText(leftText.value_or(defaultLeft));
  if (engine::Label* label = rightTextLabel.Get()) label->SetText(rightText.value_or(defaultRight));
}

}  // namespace Lanternfall::UI
