#pragma once
#include <functional>

#include "tween/uianimation/TweenfExtensions.h"

// The tween helpers of the stage and the screens: the UI animation package's
// set and a fade through a getter and setter, a move of the local y alone and
// a scale.
class TweenfExtensions : public Framework::UI::Animation::Utils::TweenfExtensions {
 public:
  using Framework::UI::Animation::Utils::TweenfExtensions::CrossFadeAlpha;

  // Eases any alpha: alphaSet(easing(start, alpha, progress)), start = alphaGet().
  static engine::Routine CrossFadeAlpha(std::function<float()> alphaGet,
                                        std::function<void(float)> alphaSet, float alpha,
                                        float duration, TweenfType tweenType, bool unclamped,
                                        bool ignoreTimeScale);
  // Eases the local y; x and z are read anew at every step, so changes others
  // make to them during the tween are kept.
  static engine::Routine MoveLocalY(engine::Transform* transform, float targetPositionY,
                                    float duration, TweenfType tweenType, bool unclamped,
                                    bool ignoreTimeScale);
  static engine::Routine Scale(engine::Transform* transform, engine::Vector3 targetScale,
                               float duration, TweenfType tweenType, bool unclamped,
                               bool ignoreTimeScale);
};
