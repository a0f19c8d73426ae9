/*
 * Forwards the request to the shared alert through static calls; a text with no id set is passed
 * as none.
 */
#include "ui/config/UIEnergyAlertConfig.h"

#include "ui/core/NullableText.h"
#include "ui/dialogs/UIEnergyAlertView.h"

namespace Lanternfall::UI {

void UIEnergyAlertConfig::Show(bool autoClose) {
  UIEnergyAlertView::Show(Localize(contentString), Localize(titleString), energy, contentAnchor,
                          Localize(buttonString), ButtonCall(), autoClose);
}

void UIEnergyAlertConfig::Hide() { UIEnergyAlertView::Hide(); }

}  // namespace Lanternfall::UI
