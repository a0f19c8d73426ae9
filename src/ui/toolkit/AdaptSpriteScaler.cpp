/*
 * Resizes a sprite renderer to fill the view of renderCamera. Check runs on enable and each
 * update, reads the camera's orthographic size and hands it to Adapt when it or the screen size
 * has changed since the last fit.
 */
#include "ui/toolkit/AdaptSpriteScaler.h"

#include "engine/core/CloneMap.h"
#include "ui/toolkit/ScreenFit.h"

namespace Lanternfall::UI {

void AdaptSpriteScaler::RemapReferences(const engine::CloneMap& map) {
  map.Remap(srScaler);
  map.Remap(renderCamera);
}

void AdaptSpriteScaler::OnEnable() {
  if (!srScaler) srScaler = GetComponent<engine::SpriteRenderer>();
  Check();
}

void AdaptSpriteScaler::Update() { Check(); }

void AdaptSpriteScaler::Check() {
  // Every camera here is orthographic.
  const engine::Camera* camera = renderCamera.Get();
  if (!camera) return;
  const float size = camera->orthographicSize();
  FitWhenChanged(lastWidth, lastHeight, size == lastSize, [this, size](int width, int height) {
    Adapt(width, height, size);
    lastSize = size;
  });
}

void AdaptSpriteScaler::Adapt(int width, int height, float cameraSize) {
  engine::SpriteRenderer* renderer = srScaler.Get();
  if (!renderer || !renderer->sprite()) return;
  const engine::SpriteRect& rect = renderer->sprite()->rect();
  if (rect.width <= 0 || rect.height <= 0) return;
  const float spriteAspect = rect.width / rect.height;
  const float screenAspect = static_cast<float>(width) / static_cast<float>(height);
  const float viewHeight = 2 * cameraSize;
  // The view is viewHeight tall and screenAspect * viewHeight wide. For a 2:1 sprite and camera
  // size 5, a 1:1 screen (10x10 view) gives 20x10, and a 3:1 screen (30x10 view) gives 30x15.
  if (screenAspect <= spriteAspect)
    renderer->set_size({spriteAspect * viewHeight, viewHeight});
  else
    renderer->set_size({screenAspect * viewHeight, screenAspect * viewHeight / spriteAspect});
}

}  // namespace Lanternfall::UI
