/*
 * Builds the routines that ease an alpha, a local y or a local scale towards a target, by handing
 * a duration, an easing and small read and write lambdas to the shared tween runners. The easing
 * lookup takes a clamped flag, so the methods pass !unclamped.
 */
#include "tween/TweenfExtensions.h"

#include <utility>

#include "engine/core/Transform.h"
#include "tween/TweenLoop.h"
#include "tween/TweenProperty.h"

using engine::Routine;
using engine::Transform;
using engine::Vector3;

// The routine keeps its own copies of both callables, but what they refer to must stay valid until
// it ends.
Routine TweenfExtensions::CrossFadeAlpha(std::function<float()> alphaGet,
                                         std::function<void(float)> alphaSet, float alpha,
                                         float duration, TweenfType tweenType, bool unclamped,
                                         bool ignoreTimeScale) {
  // The last lambda writes alpha itself instead of an eased value, so a curve that misses its end,
  // such as ExpoEaseOut with about 0.999 at progress 1, still finishes exactly.
  return LnF::Tween::RunTween(
      duration, ignoreTimeScale, [] { return true; }, [get = std::move(alphaGet)] { return get(); },
      [alphaSet, alpha, easing = Tweenf::GetTweenFunction(tweenType, !unclamped)](
          float start, float progress) { alphaSet(easing(start, alpha, progress)); },
      [alphaSet, alpha](float) { alphaSet(alpha); });
}

Routine TweenfExtensions::MoveLocalY(Transform* transform, float targetPositionY, float duration,
                                     TweenfType tweenType, bool unclamped, bool ignoreTimeScale) {
  return LnF::Tween::TweenProperty(
      transform, targetPositionY, duration, Tweenf::GetTweenFunction(tweenType, !unclamped),
      ignoreTimeScale, [](Transform& t) { return t.localPosition().y; },
      [](Transform& t, float y) {
        Vector3 local = t.localPosition();
        t.SetLocalPosition({local.x, y, local.z});
      });
}

Routine TweenfExtensions::Scale(Transform* transform, Vector3 targetScale, float duration,
                                TweenfType tweenType, bool unclamped, bool ignoreTimeScale) {
  return LnF::Tween::TweenProperty(
      transform, targetScale, duration, Tweenf::GetTweenFunction(tweenType, !unclamped),
      ignoreTimeScale, [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 s) { t.SetLocalScale(s); });
}
