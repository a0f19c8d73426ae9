#pragma once
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "tween/uianimation/Tweenf.h"
#include "ui_anim/graphic/AlphaTarget.h"

namespace engine {
class CanvasGroup;
class CloneMap;
class Graphic;
class RectTransform;
}  // namespace engine

namespace Framework::UI::Animation {

class AnimationGraphic;

// One tween of a graphic's stack: an alpha, a scale or an anchored position
// eased from its start to its end value. A step must be reset before it plays:
// the reset gives it its element and puts the element at the start value.
class AnimationStep {
 public:
  enum class AnimationType : int32_t { Alpha = 0, Scale = 1, AnchorPosition = 2 };

  AnimationStep() = default;
  AnimationStep(const AnimationStep&) = default;
  AnimationStep& operator=(const AnimationStep&) = default;
  // Takes the timing (duration, wait, delay, easing) of another step; the rest
  // keeps its defaults.
  static AnimationStep TimingOf(const AnimationStep& other);

  AnimationType type = AnimationType::Alpha;
  float duration = 0.3f;
  bool wait = true;
  float delay = 0.0f;
  Utils::TweenfType tween = Utils::TweenfType::Linear;  // always in the clamped form
  AlphaTarget alphaTarget = AlphaTarget::Color;
  float alphaFrom = 0.0f;
  float alphaTo = 1.0f;
  bool alphaApplyToCanvasGroup = false;  // obsolete: forces the group alpha
  engine::Vector3 scaleFrom{0.0f, 0.0f, 0.0f};
  engine::Vector3 scaleTo{1.0f, 1.0f, 1.0f};
  engine::Vector2 anchorPositionFrom{0.0f, 0.0f};
  engine::Vector2 anchorPositionTo{1.0f, 1.0f};
  // From and to come from the element's resting position, captured at the
  // first reset: to = the resting position, from = it + anchorPositionDelta.
  bool anchorPositionIsDelta = false;
  engine::Vector2 anchorPositionDelta{0.0f, 0.0f};

  bool Done() const { return m_done; }
  void Reset(engine::RectTransform* target, AnimationGraphic* parent);
  engine::Routine Process(float timeScale);

  // Points the remembered components into a copied tree.
  void RemapReferences(const engine::CloneMap& map);

 private:
  engine::Routine ProcessAlpha(float timeScale);
  engine::Routine ProcessScale(float timeScale);
  engine::Routine ProcessAnchorPosition(float timeScale);
  // Calls apply with the clamped progress once per frame until it reaches 1.
  template <class Apply>
  engine::Routine Ease(float timeScale, Apply apply);
  bool UsesUnscaledTime() const;
  void ApplyAlpha(float alpha, bool keepColor);

  bool m_done = false;
  engine::Handle<engine::RectTransform> m_target;
  engine::Handle<engine::Graphic> m_targetGraphic;
  engine::Handle<engine::CanvasGroup> m_targetCanvasGroup;
  engine::Handle<AnimationGraphic> m_parent;
  bool _isAnchorPositionSet = false;
  float m_colorR = 1.0f, m_colorG = 1.0f, m_colorB = 1.0f;  // red, green, blue kept by a colour fade
};

}  // namespace Framework::UI::Animation
