/*
 * Eases a UI target's colour, alpha or position to an end value. The fades give RunTween an alive
 * check, a read of the start value, a write of each eased value and a write of the end value; the
 * moves give TweenProperty a getter and a setter. The void fades start their routine on the
 * graphic, while the other functions return one for the caller to run.
 */
#include "tween/uianimation/TweenfExtensions.h"

#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Graphic.h"
#include "tween/TweenInterpolate.h"
#include "tween/TweenLoop.h"
#include "tween/TweenProperty.h"

namespace Framework::UI::Animation::Utils {

using engine::Color;
using engine::Graphic;
using engine::Handle;
using engine::RectTransform;
using engine::Routine;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using LnF::Tween::Interpolate;
using LnF::Tween::RunTween;
using LnF::Tween::TweenProperty;

void TweenfExtensions::CrossFadeColor(Graphic* graphic, Color targetColor, float duration,
                                      bool ignoreTimeScale, bool useAlpha, TweenfType tweenType) {
  // With a null graphic there is nothing to fade and nothing to run the routine on.
  if (!graphic) return;
  graphic->StartRoutine(CrossFadeColor(graphic, targetColor, duration, ignoreTimeScale, useAlpha,
                                       Tweenf::GetTweenFunction(tweenType, false)));
}

Routine TweenfExtensions::CrossFadeColor(Graphic* graphic, Color targetColor, float duration,
                                         bool ignoreTimeScale, bool useAlpha,
                                         Tweenf::TweenFunc tweenFunc) {
  // The routine outlives this call, so the lambdas keep a handle, which can tell when the graphic
  // is gone, and not the raw pointer.
  Handle<Graphic> handle(graphic);
  // A function, since the end colour can depend on a start read only later: without useAlpha, a
  // start alpha of 0.5 and a target alpha of 1 end at 0.5.
  auto aim = [targetColor, useAlpha](Color start) {
    Color target = targetColor;
    if (!useAlpha) target.a = start.a;
    return target;
  };
  return RunTween(
      duration, ignoreTimeScale, [handle] { return static_cast<bool>(handle); },
      [handle] { return handle->color(); },
      [handle, aim, easing = std::move(tweenFunc)](const Color& start, float progress) {
        // The easing runs from 0 to 1 and its result is the blend factor for the whole colour; a
        // linear one at progress 0.25 goes a quarter of the way.
        handle->SetColor(Interpolate(start, aim(start), easing(0.0f, 1.0f, progress)));
      },
      [handle, aim](const Color& start) { handle->SetColor(aim(start)); });
}

void TweenfExtensions::CrossFadeAlpha(Graphic* graphic, float alpha, float duration,
                                      bool ignoreTimeScale, TweenfType tweenType) {
  if (!graphic) return;
  graphic->StartRoutine(CrossFadeAlpha(graphic, alpha, duration, ignoreTimeScale,
                                       Tweenf::GetTweenFunction(tweenType, false)));
}

Routine TweenfExtensions::CrossFadeAlpha(Graphic* graphic, float alpha, float duration,
                                         bool ignoreTimeScale, Tweenf::TweenFunc tweenFunc) {
  Handle<Graphic> handle(graphic);
  return RunTween(
      duration, ignoreTimeScale, [handle] { return static_cast<bool>(handle); },
      [handle] { return handle->canvasRenderer().GetAlpha(); },
      [handle, alpha, easing = std::move(tweenFunc)](float start, float progress) {
        // A single number can be eased between its real bounds: linear from 1 to 0 gives 0.75 at
        // progress 0.25.
        handle->canvasRenderer().SetAlpha(easing(start, alpha, progress));
      },
      [handle, alpha](float) { handle->canvasRenderer().SetAlpha(alpha); });
}

Routine TweenfExtensions::Move(Transform* transform, Vector3 targetPosition, float duration,
                               TweenfType tweenType, bool unclamped, bool ignoreTimeScale) {
  // The second argument asks for clamping, the reverse of unclamped, hence the negation in all
  // four moves.
  return TweenProperty(
      transform, targetPosition, duration, Tweenf::GetTweenFunction(tweenType, !unclamped),
      ignoreTimeScale, [](Transform& t) { return t.position(); },
      [](Transform& t, Vector3 p) { t.SetPosition(p); });
}

Routine TweenfExtensions::MoveLocal(Transform* transform, Vector3 targetPosition, float duration,
                                    TweenfType tweenType, bool unclamped, bool ignoreTimeScale) {
  return TweenProperty(
      transform, targetPosition, duration, Tweenf::GetTweenFunction(tweenType, !unclamped),
      ignoreTimeScale, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vector3 p) { t.SetLocalPosition(p); });
}

Routine TweenfExtensions::MoveAnchoredPosition(RectTransform* rect, Vector2 targetPosition,
                                               float duration, TweenfType tweenType,
                                               bool unclamped, bool ignoreTimeScale) {
  return TweenProperty(
      rect, targetPosition, duration, Tweenf::GetTweenFunction(tweenType, !unclamped),
      ignoreTimeScale, [](RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vector2 p) { r.SetAnchoredPosition(p); });
}

Routine TweenfExtensions::MoveAnchoredPosition3D(RectTransform* rect, Vector3 targetPosition,
                                                 float duration, TweenfType tweenType,
                                                 bool unclamped, bool ignoreTimeScale) {
  return TweenProperty(
      rect, targetPosition, duration, Tweenf::GetTweenFunction(tweenType, !unclamped),
      ignoreTimeScale,
      [](RectTransform& r) {
        // The start joins two sources: anchored (10, 20) and a local z of 5 give (10, 20, 5).
        Vector2 anchored = r.anchoredPosition();
        return Vector3(anchored.x, anchored.y, r.localPosition().z);
      },
      [](RectTransform& r, Vector3 p) {
        // The anchored position is set before the local one is read, so the x and y written back
        // with the new z are those of this step. Read earlier, they would undo the move.
        r.SetAnchoredPosition(p.xy());
        Vector3 local = r.localPosition();
        r.SetLocalPosition({local.x, local.y, p.z});
      });
}

}  // namespace Framework::UI::Animation::Utils
