#pragma once
#include <functional>

#include "engine/routine/Routine.h"
#include "tween/TweenfSequence.h"
#include "tween/TweenfType.h"

// The easing library: 24 easing formulas in a clamped form (progress limited to
// 0..1 first) and, up to CircularEaseInOut, an unclamped form, the lookup of a
// formula by kind, and the tween routines built on them. All arithmetic is
// single precision. Each function maps a start a, an end b and a progress t
// (0 = start, 1 = end) to the eased value.
class Tweenf {
 public:
  using TweenFunc = std::function<float(float a, float b, float t)>;

  Tweenf() = delete;

  static float QuadraticEaseIn(float a, float b, float t);
  static float QuadraticEaseOut(float a, float b, float t);
  static float QuadraticEaseInOut(float a, float b, float t);
  static float CubicEaseIn(float a, float b, float t);
  static float CubicEaseOut(float a, float b, float t);
  static float CubicEaseInOut(float a, float b, float t);
  static float QuarticEaseIn(float a, float b, float t);
  static float QuarticEaseOut(float a, float b, float t);
  static float QuarticEaseInOut(float a, float b, float t);
  static float QuinticEaseIn(float a, float b, float t);
  static float QuinticEaseOut(float a, float b, float t);
  static float QuinticEaseInOut(float a, float b, float t);
  static float SineEaseIn(float a, float b, float t);
  static float SineEaseOut(float a, float b, float t);
  static float SineEaseInOut(float a, float b, float t);
  // The Expo kinds do not meet their end points exactly (ExpoEaseIn at 0 is
  // a + (b - a) / 1024); tweens still end on the end value.
  static float ExpoEaseIn(float a, float b, float t);
  static float ExpoEaseOut(float a, float b, float t);
  static float ExpoEaseInOut(float a, float b, float t);
  static float CircularEaseIn(float a, float b, float t);
  static float CircularEaseOut(float a, float b, float t);
  static float CircularEaseInOut(float a, float b, float t);
  // Back overshoots its ends even with the progress clamped.
  static float BackEaseIn(float a, float b, float t);
  static float BackEaseOut(float a, float b, float t);
  static float BackEaseInOut(float a, float b, float t);

  // The curves continued outside 0..1. The Circular ones are not a number where
  // the root goes negative. Back has no unclamped form.
  static float QuadraticEaseInUnclamped(float a, float b, float t);
  static float QuadraticEaseOutUnclamped(float a, float b, float t);
  static float QuadraticEaseInOutUnclamped(float a, float b, float t);
  static float CubicEaseInUnclamped(float a, float b, float t);
  static float CubicEaseOutUnclamped(float a, float b, float t);
  static float CubicEaseInOutUnclamped(float a, float b, float t);
  static float QuarticEaseInUnclamped(float a, float b, float t);
  static float QuarticEaseOutUnclamped(float a, float b, float t);
  static float QuarticEaseInOutUnclamped(float a, float b, float t);
  static float QuinticEaseInUnclamped(float a, float b, float t);
  static float QuinticEaseOutUnclamped(float a, float b, float t);
  static float QuinticEaseInOutUnclamped(float a, float b, float t);
  static float SineEaseInUnclamped(float a, float b, float t);
  static float SineEaseOutUnclamped(float a, float b, float t);
  static float SineEaseInOutUnclamped(float a, float b, float t);
  static float ExpoEaseInUnclamped(float a, float b, float t);
  static float ExpoEaseOutUnclamped(float a, float b, float t);
  static float ExpoEaseInOutUnclamped(float a, float b, float t);
  static float CircularEaseInUnclamped(float a, float b, float t);
  static float CircularEaseOutUnclamped(float a, float b, float t);
  static float CircularEaseInOutUnclamped(float a, float b, float t);

  // The function of a kind and form. Kinds 1..24 clamped and 1..21 unclamped
  // are kept after their first lookup, so later lookups do not allocate; every
  // other request (Linear, an unclamped Back kind, any value out of range) is
  // the linear interpolation a + (b - a) * t, its progress clamped as asked.
  static TweenFunc GetTweenFunction(TweenfType tweenType, bool clamped);

  // The eased progress of each frame, from 0, ending with exactly 1.
  static TweenfSequence GetEnumerable(float duration, TweenfType tweenType, bool unclamped,
                                      bool ignoreTimeScale);
  // Calls back once per frame with the eased progress, last with exactly 1.
  static engine::Routine Update(std::function<void(float)> callback, float duration,
                                TweenfType tweenType, bool unclamped, bool ignoreTimeScale);
  // The same with the eased value between from and to, last with exactly to.
  static engine::Routine Update(std::function<void(float)> callback, float duration, float from,
                                float to, TweenfType tweenType, bool unclamped,
                                bool ignoreTimeScale);
};
