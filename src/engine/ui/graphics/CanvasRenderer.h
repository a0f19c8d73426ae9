#pragma once
#include "engine/core/Color.h"

namespace engine {

// What the canvas applies to one graphic on top of its own colour: a tint
// (the controls' state colours), a separate alpha (UI animations fade it), and
// the cull switch (a culled graphic is neither drawn nor hit).
class CanvasRenderer {
 public:
  float GetAlpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool cull() const { return cull_; }
  void SetCull(bool cull) { cull_ = cull; }

 private:
  float alpha_ = 1.0f;
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  bool cull_ = false;
};

}  // namespace engine
