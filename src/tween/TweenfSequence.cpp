/*
 * Steps through a tween's eased values with an iterator that owns its easing and clock, so
 * iterations don't disturb each other.
 */
#include "tween/TweenfSequence.h"

#include <utility>

#include "tween/Tweenf.h"

TweenfSequence::Iterator TweenfSequence::begin() const {
  return Iterator(Tweenf::GetTweenFunction(tweenType_, !unclamped_),
                  LnF::Tween::TweenClock(duration_, ignoreTimeScale_));
}

TweenfSequence::Iterator::Iterator(std::function<float(float, float, float)> easing,
                                   LnF::Tween::TweenClock clock)
    : easing_(std::move(easing)), clock_(clock), done_(false) {
  Take();
}

TweenfSequence::Iterator& TweenfSequence::Iterator::operator++() {
  // The final 1 must be read before the end is reported, so ending takes one increment more: 0,
  // 0.4, 0.8, 1, then done.
  if (last_) {
    done_ = true;
  } else if (!done_) {
    clock_.Advance();
    Take();
  }
  return *this;
}

void TweenfSequence::Iterator::Take() {
  if (clock_.easing()) {
    value_ = easing_(0.0f, 1.0f, clock_.progress());
  } else {
    value_ = 1.0f;
    last_ = true;
  }
}
