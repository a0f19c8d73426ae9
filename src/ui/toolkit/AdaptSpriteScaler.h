#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Lanternfall::UI {

// Sizes a sprite so that it keeps its shape and covers a camera's whole view.
class AdaptSpriteScaler : public engine::Component {
 public:
  AdaptSpriteScaler() = default;
  AdaptSpriteScaler(const AdaptSpriteScaler&) = default;
  void RemapReferences(const engine::CloneMap& map) override;

  // cameraSize: the camera's orthographic size.
  void Adapt(int width, int height, float cameraSize);

  engine::Handle<engine::SpriteRenderer> srScaler;
  engine::Handle<engine::Camera> renderCamera;
  int lastWidth = 0;
  int lastHeight = 0;
  float lastSize = 0;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Check();
};

}  // namespace Lanternfall::UI
