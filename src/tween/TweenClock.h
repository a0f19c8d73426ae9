#pragma once
#include <cmath>

namespace LnF::Tween {

// The elapsed time of one tween, in single-precision seconds of scaled or
// unscaled frame time. The reciprocal of the duration is taken once.
class TweenClock {
 public:
  TweenClock(float duration, bool ignoreTimeScale)
      : duration_(duration), dInverse_(1.0f / duration), ignoreTimeScale_(ignoreTimeScale) {}

  // Whether the tween still applies eased values. A duration too short to take
  // the reciprocal of (0 among them) would make the first progress 0 x infinity,
  // not a number, so such a tween goes straight to its end value.
  bool easing() const { return std::isfinite(dInverse_) && elapsed_ <= duration_; }
  float progress() const { return elapsed_ * dInverse_; }
  // Adds the current frame's delta time.
  void Advance();

 private:
  float duration_;
  float dInverse_;
  bool ignoreTimeScale_;
  float elapsed_ = 0.0f;
};

}  // namespace LnF::Tween
