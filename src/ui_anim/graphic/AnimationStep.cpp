/*
 * Drives a single tween from its start value to its end value as a chain of routines. Reset must
 * come first: it stores the element and its components and puts the element at the start value.
 * Process then waits out the delay and hands over to the routine for the step's type, which gives
 * Ease a small function that writes the eased value once per frame. The done flag set at the end
 * is what the owning stack polls. The running routines hold the step by address, so the stack must
 * not grow, shrink or move its steps during a run.
 */
#include "ui_anim/graphic/AnimationStep.h"

#include "engine/core/CloneMap.h"
#include "engine/device/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Graphic.h"
#include "tween/TweenInterpolate.h"
#include "ui_anim/graphic/AnimationGraphic.h"

namespace Framework::UI::Animation {

using engine::Routine;
using LnF::Tween::Interpolate;
using Utils::Tweenf;

AnimationStep AnimationStep::TimingOf(const AnimationStep& other) {
  AnimationStep step;
  step.duration = other.duration;
  step.wait = other.wait;
  step.delay = other.delay;
  step.tween = other.tween;
  return step;
}

bool AnimationStep::UsesUnscaledTime() const {
  AnimationGraphic* parent = m_parent.Get();
  return parent && parent->useUnscaledTime;
}

// With keepColor the saved red, green and blue are written back along with the new alpha, so a
// colour set by others during the fade is overwritten. A target without the needed component is
// passed over silently.
void AnimationStep::ApplyAlpha(float alpha, bool keepColor) {
  switch (alphaTarget) {
    case AlphaTarget::CanvasGroup:
      if (engine::CanvasGroup* group = m_targetCanvasGroup.Get()) group->SetAlpha(alpha);
      break;
    case AlphaTarget::CanvasRenderer:
      if (engine::Graphic* graphic = m_targetGraphic.Get()) graphic->canvasRenderer().SetAlpha(alpha);
      break;
    case AlphaTarget::Color:
      if (engine::Graphic* graphic = m_targetGraphic.Get()) {
        engine::Color c = graphic->color();
        if (keepColor) c = {m_colorR, m_colorG, m_colorB, c.a};
        c.a = alpha;
        graphic->SetColor(c);
      }
      break;
  }
}

void AnimationStep::Reset(engine::RectTransform* target, AnimationGraphic* parent) {
  m_done = false;
  m_target = target;
  if (!m_targetGraphic && target) m_targetGraphic = target->GetComponent<engine::Graphic>();
  if (!m_targetCanvasGroup && target) m_targetCanvasGroup = target->GetComponent<engine::CanvasGroup>();
  if (!m_parent) m_parent = parent;
  if (alphaApplyToCanvasGroup) alphaTarget = AlphaTarget::CanvasGroup;
  switch (type) {
    case AnimationType::AnchorPosition:
      if (!target) break;
      // Captured once, because the reset itself moves the element to its start. With a resting
      // place of (10, 20) and a delta of (0, -100), from is (10, -80) and to is (10, 20); a second
      // capture would take (10, -80) for the resting place and drift further off.
      if (anchorPositionIsDelta && !_isAnchorPositionSet) {
        anchorPositionTo = target->anchoredPosition();
        anchorPositionFrom = anchorPositionTo + anchorPositionDelta;
        _isAnchorPositionSet = true;
      }
      target->SetAnchoredPosition(anchorPositionFrom);
      break;
    case AnimationType::Scale:
      if (target) target->SetLocalScale(scaleFrom);
      break;
    case AnimationType::Alpha:
      // The saved colour is not used here: it is read when the fade starts, and until then it may
      // still be the default white.
      ApplyAlpha(alphaFrom, false);
      break;
  }
}

Routine AnimationStep::Process(float timeScale) {
  if (!m_target) {
    engine::Log::Error("PLEASE RESET THE ANIMATION STACK BEFORE USE IT!");
    // Nothing to drive: finished at once, so the stack does not wait for ever.
    m_done = true;
    co_return;
  }
  if (delay > 0.0f) {
    if (UsesUnscaledTime())
      co_await engine::WaitForSecondsRealtime(delay);
    else
      co_await engine::WaitForSeconds(delay);
  }
  switch (type) {
    case AnimationType::Alpha: co_await ProcessAlpha(timeScale); break;
    case AnimationType::Scale: co_await ProcessScale(timeScale); break;
    case AnimationType::AnchorPosition: co_await ProcessAnchorPosition(timeScale); break;
  }
  // Set after the easing routine has returned, and cleared again by Reset.
  m_done = true;
}

template <class Apply>
Routine AnimationStep::Ease(float timeScale, Apply apply) {
  // Chosen once, so the start and the later readings come from the same clock even if the parent's
  // setting changes during the run.
  const bool unscaled = UsesUnscaledTime();
  auto now = [unscaled] { return unscaled ? engine::Time::unscaledTime() : engine::Time::time(); };
  const double start = now();
  float progress = 0.0f;
  do {
    // A step without length shows its end value at once.
    if (duration <= 0.0f) {
      progress = 1.0f;
    } else {
      // With a duration of 0.5, a time scale of 1 and frames of 0.125 s, progress runs 0, 0.25,
      // 0.5, 0.75, 1.
      progress = static_cast<float>(now() - start) * timeScale / duration;
      if (progress < 0.0f) progress = 0.0f;
      if (progress > 1.0f) progress = 1.0f;
    }
    // Looked up at every step; the lookup keeps its functions, so this does not allocate.
    apply(Tweenf::GetTweenFunction(tween, true), progress);
    // Yielding after the write means the end value stands for a frame before the step counts as
    // done.
    co_await engine::NextFrame{};
  } while (progress < 1.0f);
}

Routine AnimationStep::ProcessAlpha(float timeScale) {
  if (alphaApplyToCanvasGroup) alphaTarget = AlphaTarget::CanvasGroup;
  if (alphaTarget == AlphaTarget::Color) {
    if (engine::Graphic* graphic = m_targetGraphic.Get()) {
      // Read after the delay, so a colour given to the graphic between the reset and the start of
      // the fade is kept.
      const engine::Color c = graphic->color();
      m_colorR = c.r;
      m_colorG = c.g;
      m_colorB = c.b;
    }
  }
  ApplyAlpha(alphaFrom, true);
  co_await Ease(timeScale, [this](const Tweenf::TweenFunc& f, float progress) {
    ApplyAlpha(f(alphaFrom, alphaTo, progress), true);
  });
}

Routine AnimationStep::ProcessScale(float timeScale) {
  if (engine::RectTransform* target = m_target.Get()) target->SetLocalScale(scaleFrom);
  // One eased factor from 0 to 1 drives all axes together. The handle is read anew each frame, so
  // if the element is gone the write is skipped while the timing still runs to its end.
  co_await Ease(timeScale, [this](const Tweenf::TweenFunc& f, float progress) {
    if (engine::RectTransform* target = m_target.Get())
      target->SetLocalScale(Interpolate(scaleFrom, scaleTo, f(0.0f, 1.0f, progress)));
  });
}

Routine AnimationStep::ProcessAnchorPosition(float timeScale) {
  if (engine::RectTransform* target = m_target.Get()) target->SetAnchoredPosition(anchorPositionFrom);
  co_await Ease(timeScale, [this](const Tweenf::TweenFunc& f, float progress) {
    if (engine::RectTransform* target = m_target.Get())
      target->SetAnchoredPosition(Interpolate(anchorPositionFrom, anchorPositionTo, f(0.0f, 1.0f, progress)));
  });
}

void AnimationStep::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_target);
  map.Remap(m_targetGraphic);
  map.Remap(m_targetCanvasGroup);
  map.Remap(m_parent);
}

}  // namespace Framework::UI::Animation
