#include "ui/config/UIConfirmConfig.h"

#include "engine/core/Handle.h"
#include "ui/core/NullableText.h"

namespace Lanternfall::UI {

void UIConfirmConfig::Show(UIConfirmView::Options options) {
  autoClose = UIConfirmView::Has(options, UIConfirmView::Options::AutoClose);
  engine::Handle<UIConfirmConfig> self(this);
  UIConfirmView::Show(
      Localize(contentString), contentAnchor, Localize(leftButtonString),
      [self] {
        if (UIConfirmConfig* config = self.Get()) config->OnLeftButtonClicked();
      },
      Localize(rightButtonString),
      [self] {
        if (UIConfirmConfig* config = self.Get()) config->OnRightButtonClicked();
      },
      options & ~UIConfirmView::Options::AutoClose);
}

void UIConfirmConfig::Hide() {
  UIConfirmView::Hide();
  OnLeftButtonClickedOnce = nullptr;
  OnRightButtonClickedOnce = nullptr;
}

void UIConfirmConfig::OnLeftButtonClicked() { Press(onLeftButtonClicked, OnLeftButtonClickedOnce); }

void UIConfirmConfig::OnRightButtonClicked() { Press(onRightButtonClicked, OnRightButtonClickedOnce); }

void UIConfirmConfig::Press(engine::UIEvent<>& persistent, std::function<void()>& once) {
  persistent.Invoke();
  std::function<void()> run = std::move(once);
  once = nullptr;
  if (run) run();
  if (autoClose) Hide();
}

}  // namespace Lanternfall::UI
