#include "stage/tweens/StageTween.h"

#include <cmath>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace Framework {

namespace {

using engine::Handle;
using engine::Routine;
using engine::Transform;
using engine::Vector3;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }

// The loop every tween shares. A duration too short to take the reciprocal of
// goes straight to the end value instead of easing with a progress of NaN.
template <class Alive, class Begin, class Apply, class Finish>
Routine RunTween(float duration, Alive alive, Begin begin, Apply apply, Finish finish) {
  if (!alive()) co_return;
  const float inverse = 1.0f / duration;
  float elapsed = 0.0f;
  const auto start = begin();
  while (std::isfinite(inverse) && elapsed <= duration) {
    apply(start, elapsed * inverse);
    co_await engine::NextFrame{};
    if (!alive()) co_return;
    elapsed += engine::Time::deltaTime();
  }
  finish(start);
}

template <class Value, class Get, class Set>
Routine TweenTransform(Transform* transform, Value target, float duration, Get get, Set set) {
  Handle<Transform> handle(transform);
  return RunTween(
      duration, [handle] { return static_cast<bool>(handle); }, [handle, get] { return get(*handle); },
      [handle, set, target](const Value& start, float t) {
        set(*handle, Lerp(start, target, t > 1.0f ? 1.0f : (t < 0.0f ? 0.0f : t)));
      },
      [handle, set, target](const Value&) { set(*handle, target); });
}

}  // namespace

Routine StageTween::Move(Transform* transform, Vector3 target, float duration) {
  return TweenTransform(
      transform, target, duration, [](Transform& t) { return t.position(); },
      [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

Routine StageTween::MoveLocal(Transform* transform, Vector3 target, float duration) {
  return TweenTransform(
      transform, target, duration, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

Routine StageTween::Scale(Transform* transform, Vector3 target, float duration) {
  return TweenTransform(
      transform, target, duration, [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

Routine StageTween::MoveLocalY(Transform* transform, float targetY, float duration) {
  return TweenTransform(
      transform, targetY, duration, [](Transform& t) { return t.localPosition().y; },
      [](Transform& t, float y) {
        Vector3 p = t.localPosition();
        t.SetLocalPosition({p.x, y, p.z});
      });
}

Routine StageTween::MoveLocalZ(Transform* transform, float targetZ, float duration) {
  return TweenTransform(
      transform, targetZ, duration, [](Transform& t) { return t.localPosition().z; },
      [](Transform& t, float z) {
        Vector3 p = t.localPosition();
        t.SetLocalPosition({p.x, p.y, z});
      });
}

Routine StageTween::CrossFadeAlpha(std::function<float()> alphaGet, std::function<void(float)> alphaSet, float alpha,
                                   float duration) {
  return RunTween(
      duration, [] { return true; }, [get = std::move(alphaGet)] { return get(); },
      [alphaSet, alpha](float start, float t) { alphaSet(Lerp(start, alpha, t)); },
      [alphaSet, alpha](float) { alphaSet(alpha); });
}

}  // namespace Framework
