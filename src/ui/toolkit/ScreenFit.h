#pragma once
#include "engine/device/Screen.h"

namespace Lanternfall::UI {

// The per-frame check the screen-fitting components share: calls
// adapt(width, height) and records the display's size when it differs from the
// recorded one or the component's own settings changed. A minimised window has
// no shape to fit; the last fit stays until it has one again.
template <class Adapt>
void FitWhenChanged(int& lastWidth, int& lastHeight, bool settingsUnchanged, Adapt&& adapt) {
  const int width = engine::Screen::width(), height = engine::Screen::height();
  if (width <= 0 || height <= 0) return;
  if (settingsUnchanged && width == lastWidth && height == lastHeight) return;
  adapt(width, height);
  lastWidth = width;
  lastHeight = height;
}

}  // namespace Lanternfall::UI
