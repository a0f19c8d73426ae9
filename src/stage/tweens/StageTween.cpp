/*
 * Hands each stage tween to the easing library with the same linear type and the same two closing
 * flags, so that all of them run alike. Each method returns the library's routine for the caller
 * to run; nothing here starts or keeps one.
 */
#include "stage/tweens/StageTween.h"

#include <utility>

#include "engine/core/Transform.h"
#include "tween/TweenfExtensions.h"

namespace Framework {

using engine::Routine;
using engine::Transform;
using engine::Vector3;

// Linear, unclamped, on scaled game time: the stage's moves and fades.
Routine StageTween::Move(Transform* transform, Vector3 target, float duration) {
  return TweenfExtensions::Move(transform, target, duration, TweenfType::Linear, true, false);
}

Routine StageTween::MoveLocal(Transform* transform, Vector3 target, float duration) {
  return TweenfExtensions::MoveLocal(transform, target, duration, TweenfType::Linear, true, false);
}

Routine StageTween::Scale(Transform* transform, Vector3 target, float duration) {
  return TweenfExtensions::Scale(transform, target, duration, TweenfType::Linear, true, false);
}

Routine StageTween::MoveLocalY(Transform* transform, float targetY, float duration) {
  return TweenfExtensions::MoveLocalY(transform, targetY, duration, TweenfType::Linear, true, false);
}

Routine StageTween::MoveLocalZ(Transform* transform, float targetZ, float duration) {
  // Read once, when the method is called. From (2, 1, 0) with targetZ 5 the goal is (2, 1, 5), so
  // another tween that moves x or y meanwhile would compete with this one.
  Vector3 p = transform->localPosition();
  return TweenfExtensions::MoveLocal(transform, {p.x, p.y, targetZ}, duration, TweenfType::Linear, true, false);
}

// Both callbacks are moved into the routine, so whatever they capture must stay valid until it
// ends.
Routine StageTween::CrossFadeAlpha(std::function<float()> alphaGet, std::function<void(float)> alphaSet, float alpha,
                                   float duration) {
  return TweenfExtensions::CrossFadeAlpha(std::move(alphaGet), std::move(alphaSet), alpha, duration,
                                          TweenfType::Linear, true, false);
}

}  // namespace Framework
