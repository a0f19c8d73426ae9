#pragma once
#include <vector>

#include "engine/anim/Keyframe.h"
#include "engine/anim/WrapMode.h"

namespace engine {

// A curve through keys, cubic Hermite between neighbours with the keys' tangents.
// No keys evaluates to 0, one key to its value everywhere.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;

  // Keeps the keys in time order; a key at the time of another is refused (-1).
  // Answers the key's index.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  void RemoveKey(int index);
  const std::vector<Keyframe>& keys() const { return m_keys; }
  // The number of keys.
  int length() const { return static_cast<int>(m_keys.size()); }

  WrapMode preWrapMode() const { return m_preWrapMode; }
  void set_preWrapMode(WrapMode m) { m_preWrapMode = m; }
  WrapMode postWrapMode() const { return m_postWrapMode; }
  void set_postWrapMode(WrapMode m) { m_postWrapMode = m; }

 private:
  std::vector<Keyframe> m_keys;
  WrapMode m_preWrapMode = WrapMode::ClampForever;
  WrapMode m_postWrapMode = WrapMode::ClampForever;
};

}  // namespace engine
