/*
 * Hands the configured texts and both button calls to the shared confirm view, keeping the
 * auto-close choice for Press.
 */
#include "ui/config/UIConfirmConfig.h"

#include "ui/core/NullableText.h"

namespace Lanternfall::UI {

void UIConfirmConfig::Show(UIConfirmView::Options options) {
  autoClose = UIConfirmView::Has(options, UIConfirmView::Options::AutoClose);
  UIConfirmView::Show(Localize(contentString), contentAnchor, Localize(leftButtonString), LeftCall(),
                      Localize(rightButtonString), RightCall(), options & ~UIConfirmView::Options::AutoClose);
}

void UIConfirmConfig::Hide() {
  UIConfirmView::Hide();
  OnLeftButtonClickedOnce = nullptr;
  OnRightButtonClickedOnce = nullptr;
}

void UIConfirmConfig::Press(engine::UIEvent<>& persistent, std::function<void()>& once) {
  persistent.Invoke();
  // Taken out before it runs, so a callback it sets for the next press survives, unless autoClose
  // makes Hide clear both.
  std::function<void()> run = std::move(once);
  once = nullptr;
  if (run) run();
  if (autoClose) Hide();
}

}  // namespace Lanternfall::UI
