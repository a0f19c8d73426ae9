/*
 * Runs one stack of entries as a routine and counts their ends. Play starts Execute, which sets
 * the count to the number of entries; each entry lowers it by one, either through a handler on its
 * target's end event or at once when there is nothing to listen for. At zero, Finish returns the
 * coordinator to idle and raises its own end event. Stop cuts this short by ending the routine and
 * dropping the targets' handlers.
 */
#include "ui_anim/coordinator/AnimationCoordinator.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "ui_anim/core/StackDuration.h"

namespace Framework::UI::Animation {

using engine::Routine;

// Supplies the planned length of one entry, 0 when its target is gone or its type is None. A
// target that is itself a coordinator works out its length the same way, so nested stacks are
// included.
float AnimationCoordinator::CalculateDuration(const std::vector<AnimationCoordinatorData>& stack) {
  return StackDuration(stack, [](const AnimationCoordinatorData& entry) {
    BaseAnimation* target = entry.target.Get();
    if (!target) return 0.0f;
    switch (entry.type) {
      case AnimationStack::Show: return target->GetShowDuration();
      case AnimationStack::Hide: return target->GetHideDuration();
      case AnimationStack::Click: return target->GetClickDuration();
      case AnimationStack::None: break;
    }
    return 0.0f;
  });
}

std::vector<AnimationCoordinatorData>& AnimationCoordinator::StackOf(AnimationStack stack) {
  switch (stack) {
    case AnimationStack::Hide: return hideStack;
    case AnimationStack::Click: return clickStack;
    default: return showStack;
  }
}

void AnimationCoordinator::Play(AnimationStack stack, bool isRootCall) {
  // Comes before the hierarchy test, so that only an inactive parent can make it fail.
  gameObject()->SetActive(true);
  _currentPlayingStack = stack;
  if (!gameObject()->activeInHierarchy()) {
    // Under an inactive parent nothing runs and nothing is listed: the end comes at once.
    _currentPlayingStack = AnimationStack::None;
    EndEventOf(stack)->Invoke(this);
    return;
  }
  // Set before the routine starts, because Finish reads it to decide whether the run must be taken
  // off the manager's list.
  _isRootCall = isRootCall;
  if (isRootCall) RegisterRootRun();
  StartRoutine(Execute(stack));
}

// Serves both an entry's delay and its wait, so the one flag sets the clock for both.
Routine AnimationCoordinator::Wait(float seconds) const {
  if (useUnscaledTime)
    co_await engine::WaitForSecondsRealtime(seconds);
  else
    co_await engine::WaitForSeconds(seconds);
}

Routine AnimationCoordinator::Execute(AnimationStack which) {
  // A copy, since the routine suspends between entries and the public stacks may be changed
  // meanwhile.
  const std::vector<AnimationCoordinatorData> entries = StackOf(which);
  // All entries are counted before any starts; otherwise a first run that ended quickly would
  // bring the count to zero with others still to come.
  _remainingCallbacks = static_cast<int>(entries.size());
  _triggerEndAnimationCallback = true;
  if (entries.empty()) {
    // No entry will ever report an end here. The count stays at 0 and the call goes straight to
    // Finish.
    OnAnimationEnd(which, nullptr, 0);
    co_return;
  }
  for (const AnimationCoordinatorData& entry : entries) {
    BaseAnimation* target = entry.target.Get();
    if (!target) {
      engine::Log::Warning("The animation coordinator " + gameObject()->name() + " has a target null!");
      // Dropped from the count; when it was the last one outstanding the end is due now.
      if (--_remainingCallbacks == 0) Finish(which);
      continue;
    }
    if (!target->enabled()) {
      OnAnimationEnd(which, nullptr, 0);
      continue;
    }
    if (entry.delay > 0.0f) {
      co_await Wait(entry.delay);
      // Looked up again because the target may have been destroyed during the delay.
      target = entry.target.Get();
      if (!target) {
        OnAnimationEnd(which, nullptr, 0);
        continue;
      }
    }
    float d = 0.0f;
    if (entry.type == AnimationStack::None) {
      // Starts nothing, so nothing would ever report it: it counts as ended.
      OnAnimationEnd(which, nullptr, 0);
    } else {
      // Subscribes before starting the run: a handler added later would miss an end that comes at
      // once, as under an inactive parent.
      if (!entry.dontTrack) {
        // Keys start at 1 and are not reused for another entry, which leaves 0 to mean no handler.
        const int key = m_nextHandlerKey++;
        engine::Handle<AnimationCoordinator> self(this);
        target->EndEventOf(entry.type)->Add(
            [self, which, key](BaseAnimation* ended) {
              if (AnimationCoordinator* c = self.Get()) c->OnAnimationEnd(which, ended, key);
            },
            this, key);
      }
      switch (entry.type) {
        case AnimationStack::Show:
          target->Show(false);
          d = target->GetShowDuration();
          break;
        case AnimationStack::Hide:
          target->Hide(false);
          d = target->GetHideDuration();
          break;
        default:
          target->Click(false);
          d = target->GetClickDuration();
          break;
      }
      // Counted as ended at once; its real end is not listened to.
      if (entry.dontTrack) OnAnimationEnd(which, nullptr, 0);
    }
    // Waits for the planned length, not the real end. With a delay of 0.5 and a length of 2
    // seconds, the next entry is reached 2.5 seconds after this one.
    if (entry.wait) co_await Wait(d);
  }
}

// These three pass key 0, so they lower the count without removing a handler.
void AnimationCoordinator::OnShowAnimationEnd(BaseAnimation* animationStep) {
  OnAnimationEnd(AnimationStack::Show, animationStep, 0);
}
void AnimationCoordinator::OnHideAnimationEnd(BaseAnimation* animationStep) {
  OnAnimationEnd(AnimationStack::Hide, animationStep, 0);
}
void AnimationCoordinator::OnClickAnimationEnd(BaseAnimation* animationStep) {
  OnAnimationEnd(AnimationStack::Click, animationStep, 0);
}

void AnimationCoordinator::OnAnimationEnd(AnimationStack which, BaseAnimation* animation, int key) {
  _remainingCallbacks = std::max(0, _remainingCallbacks - 1);
  // The handler serves one run and is removed once called, or it would count again on the target's
  // next run. The entry's type is not known here, so all three events are tried; the key matches
  // on one.
  if (animation && key != 0) {
    for (AnimationEnd* event : {&animation->onShow, &animation->onHide, &animation->onClick})
      event->RemoveLast(this, key);
  }
  if (_remainingCallbacks == 0) Finish(which);
}

void AnimationCoordinator::Finish(AnimationStack which) {
  // Back to idle before the end event, whose handlers may start the next run.
  _currentPlayingStack = AnimationStack::None;
  // Done before the end event, so a root run started by a handler is not taken off the list again.
  if (_isRootCall) UnregisterRootRun();
  if (_triggerEndAnimationCallback) EndEventOf(which)->Invoke(this);
}

// Does nothing when idle or when no end is outstanding.
void AnimationCoordinator::Stop(bool triggerEndAnimationCallback, bool isRootCall) {
  if (_currentPlayingStack == AnimationStack::None || _remainingCallbacks <= 0) return;
  const AnimationStack playing = _currentPlayingStack;
  _triggerEndAnimationCallback = triggerEndAnimationCallback;
  // The routine goes first, so no further entry starts while the targets are being stopped.
  StopAllRoutines();
  for (const AnimationCoordinatorData& entry : StackOf(playing)) {
    BaseAnimation* target = entry.target.Get();
    if (!target) continue;
    // Drops all handlers on the target, not just this coordinator's, so stopping it reports no
    // end.
    target->onShow.Clear();
    target->onHide.Clear();
    target->onClick.Clear();
    target->Stop(false, true);
  }
  if (isRootCall) {
    // However many ends were outstanding, a count of 1 makes the next call reach zero and finish
    // the run once.
    _remainingCallbacks = 1;
    OnAnimationEnd(playing, this, 0);
  }
}

void AnimationCoordinator::ResetStack(AnimationStack which) {
  // Ends any current run silently, whichever stack it belongs to, before the targets are reset.
  // Each target is then reset by its entry's type: a Hide entry in the show stack gets ResetHide.
  Stop(false, true);
  for (const AnimationCoordinatorData& entry : StackOf(which)) {
    BaseAnimation* target = entry.target.Get();
    if (!target) continue;
    switch (entry.type) {
      case AnimationStack::Show: target->ResetShow(); break;
      case AnimationStack::Hide: target->ResetHide(); break;
      case AnimationStack::Click: target->ResetClick(); break;
      case AnimationStack::None: break;
    }
  }
}

void AnimationCoordinator::RemapReferences(const engine::CloneMap& map) {
  for (auto* stack : {&showStack, &hideStack, &clickStack})
    for (AnimationCoordinatorData& entry : *stack) map.Remap(entry.target);
}

}  // namespace Framework::UI::Animation
