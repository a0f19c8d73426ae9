#include "ui/dialogs/UIOneButtonView.h"

namespace Lanternfall::UI {

void UIOneButtonView::OnButtonClicked() {
  const uint64_t opening = openings_;
  const bool closeAfter = autoClose;
  // The action may close the dialog, which drops it.
  if (std::function<void()> run = action) run();
  if (closeAfter && opening == openings_) Close();
}

void UIOneButtonView::Open() {
  ++openings_;
  UIView::Open();
}

void UIOneButtonView::Close() {
  UIView::Close();
  action = nullptr;
}

}  // namespace Lanternfall::UI
