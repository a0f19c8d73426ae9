/*
 * Copies the stored scale factor to the canvas on the same object, if there is one.
 */
#include "engine/ui/canvas/CanvasScaler.h"

#include "engine/ui/canvas/Canvas.h"

namespace engine {

void CanvasScaler::set_scaleFactor(float factor) {
  m_scaleFactor = factor;
  Apply();
}

void CanvasScaler::Apply() {
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(m_scaleFactor);
}

}  // namespace engine
