#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "ui_anim/core/AnimationEnd.h"

namespace Framework::UI::Animation {

// An animation of a UI element with a show, a hide and a click run. A screen
// starts a run at the root (isRootCall true): the animation manager lists it
// until it ends and blocks input meanwhile when disableInputDuringAnimation is
// set. A coordinator starts its targets' runs with isRootCall false and hears
// their ends through onShow, onHide and onClick.
class BaseAnimation : public engine::Component {
 public:
  enum class AnimationStack : int32_t { Show = 0, Hide = 1, Click = 2, None = 3 };

  AnimationEnd onShow;
  AnimationEnd onHide;
  AnimationEnd onClick;
  bool disableInputDuringAnimation = true;

  virtual void Show(bool isRootCall) { Play(AnimationStack::Show, isRootCall); }
  virtual void Hide(bool isRootCall) { Play(AnimationStack::Hide, isRootCall); }
  virtual void Click(bool isRootCall) { Play(AnimationStack::Click, isRootCall); }
  virtual void Stop(bool triggerEndAnimationCallback, bool isRootCall) {
    (void)triggerEndAnimationCallback;
    (void)isRootCall;
  }
  virtual void ResetShow() { ResetStack(AnimationStack::Show); }
  virtual void ResetHide() { ResetStack(AnimationStack::Hide); }
  virtual void ResetClick() { ResetStack(AnimationStack::Click); }
  // The planned length of each run in seconds.
  virtual float GetShowDuration() { return Duration(AnimationStack::Show); }
  virtual float GetHideDuration() { return Duration(AnimationStack::Hide); }
  virtual float GetClickDuration() { return Duration(AnimationStack::Click); }

  AnimationStack currentPlayingStack() const { return _currentPlayingStack; }
  bool isRootCall() const { return _isRootCall; }
  // onShow, onHide or onClick; None has no event.
  AnimationEnd* EndEventOf(AnimationStack stack);

 protected:
  BaseAnimation() = default;
  BaseAnimation(const BaseAnimation& other)
      : engine::Component(other), disableInputDuringAnimation(other.disableInputDuringAnimation) {}

  // A root run that is destroyed before its end leaves the manager's list, so
  // it cannot keep input blocked.
  void OnDestroy() override;

  // What Show, Hide and Click, the resets and the durations do for one stack.
  virtual void Play(AnimationStack stack, bool isRootCall) = 0;
  virtual void ResetStack(AnimationStack stack) = 0;
  virtual float Duration(AnimationStack stack) = 0;

  void RegisterRootRun();
  void UnregisterRootRun();

  bool _isRootCall = false;
  AnimationStack _currentPlayingStack = AnimationStack::None;
};

}  // namespace Framework::UI::Animation
