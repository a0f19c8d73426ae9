#include "ui/dialogs/UICustomConfirmView.h"

namespace Lanternfall::UI {

void UICustomConfirmView::Show(const NullableText& content, const NullableText& leftText,
                               std::function<void()> onLeft, const NullableText& rightText,
                               std::function<void()> onRight, bool close) {
  leftAction = std::move(onLeft);
  rightAction = std::move(onRight);
  autoClose = close;
  if (engine::Label* label = contentLabel.Get()) label->SetText(content.value_or(""));
  if (engine::Label* label = leftTextLabel.Get()) label->SetText(leftText.value_or(defaultLeftText));
  if (engine::Label* label = rightTextLabel.Get()) label->SetText(rightText.value_or(defaultRightText));
  Open();
}

}  // namespace Lanternfall::UI
