/*
 * Forwards the story's hide and show to the pause view and does nothing when none can be had.
 */
#include "ui/screens/StoryPauseButton.h"

#include "ui/screens/PauseView.h"

namespace Lanternfall::UI {

void StoryPauseButton::HidePauseButton() {
  if (PauseView* view = PauseView::GetView()) view->HidePauseButton();
}

void StoryPauseButton::ShowPauseButton() {
  if (PauseView* view = PauseView::GetView()) view->ShowPauseButton();
}

}  // namespace Lanternfall::UI
