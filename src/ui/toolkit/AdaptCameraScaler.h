#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"

namespace Lanternfall::UI {

// Sizes an orthographic camera so that the standard picture (at 100 pixels per
// world unit) covers the screen whatever its shape: the whole standard height
// on screens narrower than the standard shape, the whole width on wider ones.
class AdaptCameraScaler : public engine::Component {
 public:
  AdaptCameraScaler() = default;
  AdaptCameraScaler(const AdaptCameraScaler&) = default;
  void RemapReferences(const engine::CloneMap& map) override;

  void Adapt(int width, int height);

  engine::Handle<engine::Camera> cameraScaler;
  engine::Vector2 standardCameraSize{2048, 1024};
  // Divides the orthographic size: above 1 zooms in.
  float cameraSize = 1;
  int lastWidth = 0;
  int lastHeight = 0;
  float lastStandardCameraSizeX = 0;
  float lastStandardCameraSizeY = 0;
  float lastCameraSize = 1;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Check();
};

}  // namespace Lanternfall::UI
