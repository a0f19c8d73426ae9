#pragma once

namespace engine {

// A key of an animation curve: its value at a time, and the slopes of the curve
// arriving at it and leaving it (value per second). An infinite slope holds the
// value until the next key.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time, float value) : time(time), value(value) {}
  constexpr Keyframe(float time, float value, float inTangent, float outTangent)
      : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}
};

}  // namespace engine
