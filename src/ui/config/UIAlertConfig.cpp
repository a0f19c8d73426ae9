/*
 * Fills the shared alert view from the configured texts and passes ButtonCall() for its button.
 */
#include "ui/config/UIAlertConfig.h"

#include "ui/core/NullableText.h"
#include "ui/dialogs/UIAlertView.h"

namespace Lanternfall::UI {

void UIAlertConfig::Show(bool autoClose) {
  UIAlertView::Show(Localize(contentString), contentAnchor, Localize(buttonString), ButtonCall(), autoClose);
}

void UIAlertConfig::Hide() { UIAlertView::Hide(); }

}  // namespace Lanternfall::UI
