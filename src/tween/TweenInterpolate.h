#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace LnF::Tween {

// start + (target - start) x e, per component. Never clamped, so an easing
// that overshoots carries the value past its target and back.
inline float Interpolate(float start, float target, float e) { return start + (target - start) * e; }

inline engine::Vector2 Interpolate(engine::Vector2 start, engine::Vector2 target, float e) {
  return {Interpolate(start.x, target.x, e), Interpolate(start.y, target.y, e)};
}

inline engine::Vector3 Interpolate(engine::Vector3 start, engine::Vector3 target, float e) {
  return {Interpolate(start.x, target.x, e), Interpolate(start.y, target.y, e),
          Interpolate(start.z, target.z, e)};
}

inline engine::Color Interpolate(engine::Color start, engine::Color target, float e) {
  return {Interpolate(start.r, target.r, e), Interpolate(start.g, target.g, e),
          Interpolate(start.b, target.b, e), Interpolate(start.a, target.a, e)};
}

}  // namespace LnF::Tween
