/*
 * Shows the configured texts in the alert view its handle refers to, and does nothing when the
 * handle gives none.
 */
#include "ui/config/UICustomAlertConfig.h"

#include "ui/core/NullableText.h"

namespace Lanternfall::UI {

void UICustomAlertConfig::Show(bool autoClose) {
  if (UICustomAlertView* view = alertView.Get())
    view->Show(Localize(contentString), Localize(buttonString), ButtonCall(), autoClose);
}

void UICustomAlertConfig::Hide() {
  if (UICustomAlertView* view = alertView.Get()) view->Close();
}

}  // namespace Lanternfall::UI
