/*
 * Stores both sides' actions and the close rule, has the base class fill the labels with the
 * class-wide defaults as fallback, and only then opens the dialog.
 */
#include "ui/dialogs/UICustomConfirmView.h"

namespace Lanternfall::UI {

void UICustomConfirmView::Show(const NullableText& content, const NullableText& leftText,
                               std::function<void()> onLeft, const NullableText& rightText,
                               std::function<void()> onRight, bool close) {
  leftAction = std::move(onLeft);
  rightAction = std::move(onRight);
  autoClose = close;
  SetTexts(content, leftText, rightText, defaultLeftText, defaultRightText);
  Open();
}

}  // namespace Lanternfall::UI
