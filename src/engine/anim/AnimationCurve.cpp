/*
 * Builds curves from keyframes and evaluates them at a time. Keys go in through AddKey, which
 * keeps m_keys strictly ascending; Evaluate needs that order for its binary search, and the
 * distinct times keep Hermite from dividing by zero. Times outside the keys are first brought into
 * range by the wrap mode of that side.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would make the slope a division by zero, so the curve becomes one key with the
  // start value.
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
  return AnimationCurve({Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  if (t0 == t1) return AnimationCurve({Keyframe(t0, value)});
  return AnimationCurve({Keyframe(t0, value, 0, 0), Keyframe(t1, value, 0, 0)});
}

int AnimationCurve::AddKey(Keyframe key) {
  // A NaN time would break the order that the binary searches depend on.
  if (!std::isfinite(key.time)) return -1;
  auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != m_keys.end() && it->time == key.time) return -1;
  auto index = it - m_keys.begin();
  m_keys.insert(it, key);
  return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  m_keys.erase(m_keys.begin() + index);
}

namespace {

// Over keys from 0 to 2, 2.5 becomes 0.5 with Loop and 1.5 with PingPong; -0.5 becomes 1.5 and
// 0.5. Other modes clamp.
float Wrap(float t, float start, float end, WrapMode mode) {
  float len = end - start;
  if (mode == WrapMode::Loop) {
    float u = std::fmod(t - start, len);
    if (u < 0) u += len;
    return start + u;
  }
  if (mode == WrapMode::PingPong) {
    float u = std::fmod(t - start, 2 * len);
    if (u < 0) u += 2 * len;
    return start + (u > len ? 2 * len - u : u);
  }
  return std::clamp(t, start, end);
}

float Hermite(const Keyframe& a, const Keyframe& b, float t) {
  float dt = b.time - a.time;
  // A non-finite tangent makes the segment a step: the value of a holds until b's time.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (m_keys.empty()) return 0.0f;
  if (m_keys.size() == 1 || std::isnan(time)) return m_keys.front().value;
  float start = m_keys.front().time, end = m_keys.back().time;
  if (std::isinf(time)) time = time < 0 ? start : end;
  if (time < start) time = Wrap(time, start, end, m_preWrapMode);
  else if (time > end) time = Wrap(time, start, end, m_postWrapMode);
  // From here on time lies strictly between the first and last key, so both neighbours exist
  // below.
  if (time <= start) return m_keys.front().value;
  if (time >= end) return m_keys.back().value;
  auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  return Hermite(*(it - 1), *it, time);
}

}  // namespace engine
