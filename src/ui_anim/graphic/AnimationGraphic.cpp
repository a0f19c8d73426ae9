#include "ui_anim/graphic/AnimationGraphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "ui_anim/core/StackDuration.h"

namespace Framework::UI::Animation {

using engine::Routine;

float AnimationGraphic::CalculateDuration(const std::vector<AnimationStep>& stack) {
  return StackDuration(stack, [](const AnimationStep& step) { return step.duration; });
}

std::vector<AnimationStep>& AnimationGraphic::StackOf(AnimationStack stack) {
  switch (stack) {
    case AnimationStack::Hide: return hideStack;
    case AnimationStack::Click: return clickStack;
    default: return showStack;
  }
}

void AnimationGraphic::Play(AnimationStack stack, bool isRootCall) {
  gameObject()->SetActive(true);
  const AnimationEnd::Mark callback = EndEventOf(stack)->MarkNow();
  if (!gameObject()->activeInHierarchy()) {
    // Under an inactive parent nothing can run: the run ends at once, as a
    // coordinator's does, and is not listed, so it cannot hold input off.
    _isRootCall = false;
    _currentPlayingStack = stack;
    EndRun(stack, callback);
    return;
  }
  _isRootCall = isRootCall;
  if (isRootCall) RegisterRootRun();
  _currentPlayingStack = stack;
  StartRoutine(ProcessStack(stack, callback));
}

Routine AnimationGraphic::ProcessStack(AnimationStack which, AnimationEnd::Mark callback) {
  std::vector<AnimationStep>& stack = StackOf(which);
  for (AnimationStep& step : stack) {
    if (step.wait)
      co_await step.Process(1.0f);
    else
      StartRoutine(step.Process(1.0f));
  }
  const std::vector<AnimationStep>* steps = &stack;
  co_await engine::WaitUntil([steps] {
    return std::all_of(steps->begin(), steps->end(), [](const AnimationStep& s) { return s.Done(); });
  });
  EndRun(which, callback);
}

void AnimationGraphic::EndRun(AnimationStack which, AnimationEnd::Mark callback) {
  // Also after an empty stack, so a later stop cannot report this run again.
  _currentPlayingStack = AnimationStack::None;
  if (_isRootCall) UnregisterRootRun();
  if (which == AnimationStack::Hide && disableSceneObjectOnHide) gameObject()->SetActive(false);
  EndEventOf(which)->InvokeMarked(callback, this);
}

void AnimationGraphic::Stop(bool triggerEndAnimationCallback, bool isRootCall) {
  (void)isRootCall;
  StopAllRoutines();
  const AnimationStack playing = _currentPlayingStack;
  _currentPlayingStack = AnimationStack::None;
  if (playing == AnimationStack::None) return;
  if (_isRootCall) UnregisterRootRun();
  if (triggerEndAnimationCallback) EndEventOf(playing)->Invoke(this);
}

void AnimationGraphic::ResetStack(AnimationStack which) {
  Stop(false, true);
  std::vector<AnimationStep>& stack = StackOf(which);
  auto* rect = GetComponent<engine::RectTransform>();
  // Last to first: where several steps drive one property, the first step's
  // start value is the one left.
  for (size_t i = stack.size(); i-- > 0;) stack[i].Reset(rect, this);
}

void AnimationGraphic::RemapReferences(const engine::CloneMap& map) {
  for (auto* stack : {&showStack, &hideStack, &clickStack})
    for (AnimationStep& step : *stack) step.RemapReferences(map);
}

}  // namespace Framework::UI::Animation
