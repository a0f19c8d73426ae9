/*
 * Forwards the story's show and hide requests to the static calls of UILoadingView.
 */
#include "ui/overlays/UILoadingOverlay.h"

#include "ui/overlays/UILoadingView.h"

namespace Lanternfall::UI {

void UILoadingOverlay::Show() { UILoadingView::Show(); }

void UILoadingOverlay::Hide() { UILoadingView::Hide(); }

}  // namespace Lanternfall::UI
