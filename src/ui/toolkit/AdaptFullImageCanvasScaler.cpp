#include "ui/toolkit/AdaptFullImageCanvasScaler.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "ui/toolkit/ScreenFit.h"

namespace Lanternfall::UI {

void AdaptFullImageCanvasScaler::RemapReferences(const engine::CloneMap& map) {
  map.Remap(scaler);
  map.Remap(image);
}

void AdaptFullImageCanvasScaler::OnEnable() {
  if (!scaler) scaler = GetComponent<engine::CanvasScaler>();
  Check();
}

void AdaptFullImageCanvasScaler::Update() { Check(); }

void AdaptFullImageCanvasScaler::Check() {
  if (const engine::Image* picture = image.Get())
    image_size = {picture->preferredWidth(), picture->preferredHeight()};
  // An image without a size in either direction has nothing to cover with.
  if (image_size.x <= 0 || image_size.y <= 0) return;
  // A new image alone does not re-fit: only the screen does.
  FitWhenChanged(lastWidth, lastHeight, true, [this](int width, int height) { Adapt(width, height); });
}

void AdaptFullImageCanvasScaler::Adapt(int width, int height) {
  engine::CanvasScaler* canvasScaler = scaler.Get();
  if (!canvasScaler || image_size.x <= 0 || image_size.y <= 0) return;
  canvasScaler->set_scaleFactor(std::max(static_cast<float>(width) / image_size.x,
                                         static_cast<float>(height) / image_size.y));
}

}  // namespace Lanternfall::UI
