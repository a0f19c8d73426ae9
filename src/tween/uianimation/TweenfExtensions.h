#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "tween/uianimation/Tweenf.h"

namespace engine {
class Graphic;
class RectTransform;
class Transform;
}  // namespace engine

namespace Framework::UI::Animation::Utils {

// The tween helpers the UI animation package offers; the global
// ::TweenfExtensions is this set and a few more. Each reads its start value at
// its first step, writes an eased value every frame while the elapsed time is
// within the duration and the exact end value in the step it runs out.
// ignoreTimeScale takes the unscaled frame time. A helper whose target is
// destroyed ends without writing.
class TweenfExtensions {
 public:
  TweenfExtensions() = delete;

  // Starts the routine form on the graphic itself, with the unclamped easing
  // of the kind (so a Back kind eases linearly here).
  static void CrossFadeColor(engine::Graphic* graphic, engine::Color targetColor, float duration,
                             bool ignoreTimeScale, bool useAlpha, TweenfType tweenType);
  // Eases the graphic's colour; without useAlpha the alpha stays at its start
  // value throughout, the end included.
  static engine::Routine CrossFadeColor(engine::Graphic* graphic, engine::Color targetColor,
                                        float duration, bool ignoreTimeScale, bool useAlpha,
                                        Tweenf::TweenFunc tweenFunc);
  // Starts the routine form on the graphic itself, with the unclamped easing.
  static void CrossFadeAlpha(engine::Graphic* graphic, float alpha, float duration,
                             bool ignoreTimeScale, TweenfType tweenType);
  // Eases the alpha of the graphic's renderer (apart from its colour):
  // tweenFunc(start, alpha, progress).
  static engine::Routine CrossFadeAlpha(engine::Graphic* graphic, float alpha, float duration,
                                        bool ignoreTimeScale, Tweenf::TweenFunc tweenFunc);

  static engine::Routine Move(engine::Transform* transform, engine::Vector3 targetPosition,
                              float duration, TweenfType tweenType, bool unclamped,
                              bool ignoreTimeScale);
  static engine::Routine MoveLocal(engine::Transform* transform, engine::Vector3 targetPosition,
                                   float duration, TweenfType tweenType, bool unclamped,
                                   bool ignoreTimeScale);
  static engine::Routine MoveAnchoredPosition(engine::RectTransform* rect,
                                              engine::Vector2 targetPosition, float duration,
                                              TweenfType tweenType, bool unclamped,
                                              bool ignoreTimeScale);
  // The anchored position with the local depth as its third component.
  static engine::Routine MoveAnchoredPosition3D(engine::RectTransform* rect,
                                                engine::Vector3 targetPosition, float duration,
                                                TweenfType tweenType, bool unclamped,
                                                bool ignoreTimeScale);
};

}  // namespace Framework::UI::Animation::Utils
