#pragma once
#include "engine/ui/core/UIBehaviour.h"

namespace engine {

// Keeps the scale factor of the canvas on its object: canvas units are screen
// pixels divided by it. Screen-fitting components set it and let the scaler
// carry it to the canvas.
class CanvasScaler : public UIBehaviour {
 public:
  CanvasScaler() = default;
  CanvasScaler(const CanvasScaler&) = default;

  float scaleFactor() const { return m_scaleFactor; }
  // Applied to the canvas at once.
  void set_scaleFactor(float factor);

 protected:
  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();

  float m_scaleFactor = 1.0f;
};

}  // namespace engine
