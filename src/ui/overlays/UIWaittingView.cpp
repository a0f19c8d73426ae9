/*
 * Hands the waking view and the shared handle to SharedDialog::TakePlace.
 */
#include "ui/overlays/UIWaittingView.h"

#include "ui/core/SharedDialog.h"

namespace Lanternfall::UI {

void UIWaittingView::Awake() { SharedDialog::TakePlace(instance_, this); }

}  // namespace Lanternfall::UI
