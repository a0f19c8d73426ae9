/*
 * Turns a tap into one OnClick event for its listeners.
 */
#include "ui/effects/ScreenArea.h"

namespace Lanternfall::UI {

void ScreenArea::HandleClick() {
  if (!OnClick.empty()) OnClick.Invoke();
}

}  // namespace Lanternfall::UI
