/*
 * Opens and closes the loading overlay through one shared handle, which Awake passes to
 * SharedDialog::TakePlace together with the waking view.
 */
#include "ui/overlays/UILoadingView.h"

#include "ui/core/SharedDialog.h"

namespace Lanternfall::UI {

void UILoadingView::Awake() { SharedDialog::TakePlace(instance_, this); }

void UILoadingView::Show() {
  if (UILoadingView* view = instance()) view->Open();
}

void UILoadingView::Hide() {
  if (UILoadingView* view = instance()) view->Close();
}

}  // namespace Lanternfall::UI
