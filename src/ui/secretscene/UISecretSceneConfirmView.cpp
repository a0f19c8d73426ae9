/*
 * Sets the prompt's text before opening and passes each click to its action; an unset action is
 * skipped, and neither handler closes the view.
 */
#include "ui/secretscene/UISecretSceneConfirmView.h"

namespace Lanternfall::UI {

void UISecretSceneConfirmView::Show(const std::string& content) {
  if (engine::Label* label = contentLabel.Get()) label->SetText(content);
  Open();
}

void UISecretSceneConfirmView::OnLeftButtonClicked() {
  if (leftAction) leftAction();
}

void UISecretSceneConfirmView::OnRightButtonClicked() {
  if (rightAction) rightAction();
}

}  // namespace Lanternfall::UI
