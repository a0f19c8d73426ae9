/*
 * Keeps a list of running animations and turns input off and on at its edges: off when the first
 * input-blocking animation joins, on when the last one leaves. The list holds handles, so an
 * animation destroyed in mid-run reads as null and no longer blocks.
 */
#include "ui_anim/manager/AnimationManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "ui_anim/core/BaseAnimation.h"
#include "ui_anim/input/InputManager.h"

namespace Framework::UI::Animation {

using Utils::InputManager;

bool AnimationManager::AnyBlocksInput() const {
  return std::any_of(_playingAnimation.begin(), _playingAnimation.end(), [](const engine::Handle<BaseAnimation>& h) {
    BaseAnimation* a = h.Get();
    return a && a->disableInputDuringAnimation;
  });
}

void AnimationManager::RegisterPlayingAnimation(BaseAnimation* animation) {
  if (!animation) return;
  // Tested before the new listing is added, or the animation would find itself. With blockers A
  // and B, A's start turns input off, B's start asks for nothing, A's end leaves it off, and B's
  // end turns it on.
  if (animation->disableInputDuringAnimation && !AnyBlocksInput()) InputManager::DisableInput();
  _playingAnimation.emplace_back(animation);
}

void AnimationManager::UnregisterPlayingAnimation(BaseAnimation* animation) {
  if (!animation) return;
  // Listings of destroyed animations go too: they can never end.
  std::erase_if(_playingAnimation, [](const engine::Handle<BaseAnimation>& h) { return !h; });
  auto it = std::find(_playingAnimation.begin(), _playingAnimation.end(), animation);
  if (it != _playingAnimation.end()) _playingAnimation.erase(it);
  if (animation->disableInputDuringAnimation && !AnyBlocksInput()) InputManager::EnableInput();
}

void AnimationManager::StopAllPlayingAnimations(bool triggerEndAnimationCallback) {
  // Each stopped animation takes itself off the list, so the walk goes over a copy.
  const std::vector<engine::Handle<BaseAnimation>> listed = _playingAnimation;
  // Stopping one animation can run callbacks that destroy another, so each handle is resolved just
  // before its use.
  for (const engine::Handle<BaseAnimation>& h : listed)
    if (BaseAnimation* a = h.Get()) a->Stop(triggerEndAnimationCallback, true);
}

void AnimationManager::DebugAnimationList() const {
  if (_playingAnimation.empty()) {
    engine::Log::Info("No animations playing");
    return;
  }
  std::string message;
  for (size_t i = 0; i < _playingAnimation.size(); ++i) {
    // Destroyed animations still in the list are printed as "null" and keep their index.
    BaseAnimation* a = _playingAnimation[i].Get();
    message += std::to_string(i) + ". " + (a ? a->gameObject()->name() : std::string("null")) + "\n";
  }
  engine::Log::Info(message);
}

std::vector<BaseAnimation*> AnimationManager::playingAnimations() const {
  std::vector<BaseAnimation*> out;
  for (const auto& h : _playingAnimation)
    if (BaseAnimation* a = h.Get()) out.push_back(a);
  return out;
}

}  // namespace Framework::UI::Animation
