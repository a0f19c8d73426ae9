#include "ui/config/UIEnergyAlertConfig.h"

#include "engine/core/Handle.h"
#include "ui/core/NullableText.h"
#include "ui/dialogs/UIEnergyAlertView.h"

namespace Lanternfall::UI {

void UIEnergyAlertConfig::Show(bool autoClose) {
  engine::Handle<UIEnergyAlertConfig> self(this);
  UIEnergyAlertView::Show(Localize(contentString), Localize(titleString), energy, contentAnchor, Localize(buttonString),
                          [self] {
                            if (UIEnergyAlertConfig* config = self.Get()) config->OnButtonClicked();
                          },
                          autoClose);
}

void UIEnergyAlertConfig::Hide() { UIEnergyAlertView::Hide(); }

void UIEnergyAlertConfig::OnButtonClicked() { onButtonClicked.Invoke(); }

}  // namespace Lanternfall::UI
