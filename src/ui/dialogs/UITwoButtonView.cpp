#include "ui/dialogs/UITwoButtonView.h"

namespace Lanternfall::UI {

void UITwoButtonView::Press(const std::function<void()>& side) {
  const bool closeAfter = autoClose;
  // A copy: the action may close the dialog, which drops it.
  if (std::function<void()> run = side) run();
  if (closeAfter) Dismiss();
}

void UITwoButtonView::Close() {
  UIView::Close();
  leftAction = nullptr;
  rightAction = nullptr;
}

}  // namespace Lanternfall::UI
