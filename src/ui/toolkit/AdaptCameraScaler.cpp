/*
 * Drives a camera's aspect and orthographic size from the screen's shape. OnEnable and Update both
 * go through Check, where FitWhenChanged calls Adapt when the screen size, standardCameraSize or
 * cameraSize differs from the values recorded at the last fit.
 */
#include "ui/toolkit/AdaptCameraScaler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/CloneMap.h"
#include "ui/toolkit/ScreenFit.h"

namespace Lanternfall::UI {

namespace {

// Equal within float rounding, relative to the larger of the two.
bool Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8);
}

}  // namespace

void AdaptCameraScaler::RemapReferences(const engine::CloneMap& map) { map.Remap(cameraScaler); }

void AdaptCameraScaler::OnEnable() {
  if (!cameraScaler) cameraScaler = GetComponent<engine::Camera>();
  Check();
}

void AdaptCameraScaler::Update() { Check(); }

void AdaptCameraScaler::Check() {
  const bool same = standardCameraSize.x == lastStandardCameraSizeX &&
                    standardCameraSize.y == lastStandardCameraSizeY && cameraSize == lastCameraSize;
  FitWhenChanged(lastWidth, lastHeight, same, [this](int width, int height) {
    Adapt(width, height);
    lastStandardCameraSizeX = standardCameraSize.x;
    lastStandardCameraSizeY = standardCameraSize.y;
    lastCameraSize = cameraSize;
  });
}

void AdaptCameraScaler::Adapt(int width, int height) {
  engine::Camera* camera = cameraScaler.Get();
  if (!camera) return;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  camera->set_aspect(aspect);
  // Orthographic size is half the view height, so 0.005 is half a pixel's 0.01 units. With
  // 2048x1024, a 1:1 screen gets 1024 * 0.005 = 5.12; a 2.5:1 screen gets 10.24 / 2.5 = 4.096,
  // which makes the half width 10.24.
  float size = aspect <= standardCameraSize.x / standardCameraSize.y ? standardCameraSize.y * 0.005f
                                                                     : standardCameraSize.x * 0.005f / aspect;
  size /= cameraSize;
  if (!Approximately(camera->orthographicSize(), size)) camera->set_orthographicSize(size);
}

}  // namespace Lanternfall::UI
