#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

// Keeps the render image as large as its canvas and shifted against the
// canvas's own offset, so the off-screen picture lies where the character stands.
class AlignCharacter : public engine::Component {
 public:
  AlignCharacter() = default;
  AlignCharacter(const AlignCharacter& other) : engine::Component(other) {}

  void Apply();

 protected:
  void Awake() override;
  void LateUpdate() override { Apply(); }

 private:
  void Find();
  void CameraSpaceOffset(float& anchoredX, float& scaleX) const;

  engine::Handle<engine::Canvas> m_canvas;
  engine::Handle<engine::RectTransform> m_canvasTransform;
  engine::Handle<engine::RectTransform> m_rectTransform;
};
