/*
 * Localizes the three texts at the moment of the call and hands them to the linked view; with no
 * view linked, Show and Hide do nothing.
 */
#include "ui/config/UICustomConfirmConfig.h"

#include "ui/core/NullableText.h"

namespace Lanternfall::UI {

void UICustomConfirmConfig::Show(bool autoClose) {
  if (UICustomConfirmView* view = confirmView.Get())
    view->Show(Localize(contentString), Localize(leftButtonString), LeftCall(), Localize(rightButtonString),
               RightCall(), autoClose);
}

void UICustomConfirmConfig::Hide() {
  if (UICustomConfirmView* view = confirmView.Get()) view->Close();
}

}  // namespace Lanternfall::UI
