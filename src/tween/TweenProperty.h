#pragma once
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "tween/TweenInterpolate.h"
#include "tween/TweenLoop.h"
#include "tween/Tweenf.h"

namespace LnF::Tween {

// Eases a property of a scene object or component from its value at the first
// step to `target`: each step writes start + (target - start) x easing(0, 1,
// progress), the end step `target` itself. The routine ends quietly once the
// object is destroyed, leaving nothing dangling.
template <class Target, class Value, class Get, class Set>
engine::Routine TweenProperty(Target* object, Value target, float duration,
                              Tweenf::TweenFunc easing, bool ignoreTimeScale, Get get, Set set) {
  engine::Handle<Target> handle(object);
  return RunTween(
      duration, ignoreTimeScale, [handle] { return static_cast<bool>(handle); },
      [handle, get] { return get(*handle); },
      [handle, set, easing, target](const Value& start, float progress) {
        set(*handle, Interpolate(start, target, easing(0.0f, 1.0f, progress)));
      },
      [handle, set, target](const Value&) { set(*handle, target); });
}

}  // namespace LnF::Tween
