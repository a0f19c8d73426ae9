#pragma once
#include "engine/routine/Routine.h"
#include "tween/TweenClock.h"

namespace LnF::Tween {

// The loop every tween routine shares. Nothing is read before the first step;
// there begin() reads the start value, then apply(start, progress) writes the
// eased value once per frame while the elapsed time is within the duration,
// and finish(start) writes the exact end value in the step the time runs out,
// ending the routine in that same step. alive() answers whether the target
// still exists: once it is destroyed the routine ends without writing.
template <class Alive, class Begin, class Apply, class Finish>
engine::Routine RunTween(float duration, bool ignoreTimeScale, Alive alive, Begin begin,
                         Apply apply, Finish finish) {
  if (!alive()) co_return;
  TweenClock clock(duration, ignoreTimeScale);
  const auto start = begin();
  while (clock.easing()) {
    apply(start, clock.progress());
    co_await engine::NextFrame{};
    if (!alive()) co_return;
    clock.Advance();
  }
  finish(start);
}

}  // namespace LnF::Tween
