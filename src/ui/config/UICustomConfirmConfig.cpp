#include "ui/config/UICustomConfirmConfig.h"

#include "ui/core/NullableText.h"

namespace Lanternfall::UI {

void UICustomConfirmConfig::Show(bool autoClose) {
  UICustomConfirmView* view = confirmView.Get();
  if (!view) return;
  engine::Handle<UICustomConfirmConfig> self(this);
  view->Show(
      Localize(contentString), Localize(leftButtonString),
      [self] {
        if (UICustomConfirmConfig* config = self.Get()) config->OnLeftButtonClicked();
      },
      Localize(rightButtonString),
      [self] {
        if (UICustomConfirmConfig* config = self.Get()) config->OnRightButtonClicked();
      },
      autoClose);
}

void UICustomConfirmConfig::Hide() {
  if (UICustomConfirmView* view = confirmView.Get()) view->Close();
}

}  // namespace Lanternfall::UI
