#include "ui/config/UICustomAlertConfig.h"

#include "ui/core/NullableText.h"

namespace Lanternfall::UI {

void UICustomAlertConfig::Show(bool autoClose) {
  UICustomAlertView* view = alertView.Get();
  if (!view) return;
  engine::Handle<UICustomAlertConfig> self(this);
  view->Show(Localize(contentString), Localize(buttonString),
             [self] {
               if (UICustomAlertConfig* config = self.Get()) config->OnButtonClicked();
             },
             autoClose);
}

void UICustomAlertConfig::Hide() {
  if (UICustomAlertView* view = alertView.Get()) view->Close();
}

}  // namespace Lanternfall::UI
