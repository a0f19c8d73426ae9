#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "ui_anim/utils/Singleton.h"

namespace Framework::UI::Animation {

class BaseAnimation;

// Keeps the animations that screens started at the root, from their start to
// their end or stop, and keeps input off while any of them asks for it.
class AnimationManager : public Framwork::UI::Animation::Utils::Singleton<AnimationManager> {
 public:
  // The manager if one lives, without making one.
  static AnimationManager* Existing() { return s_live.Get(); }

  // Listed once per call: an animation registered twice is listed twice.
  void RegisterPlayingAnimation(BaseAnimation* animation);
  // Takes the first listing away.
  void UnregisterPlayingAnimation(BaseAnimation* animation);
  // Stops every listed animation as a root stop.
  void StopAllPlayingAnimations(bool triggerEndAnimationCallback);
  void DebugAnimationList() const;

  std::vector<BaseAnimation*> playingAnimations() const;

 protected:
  void OnAwake() override { s_live = this; }

 private:
  bool AnyBlocksInput() const;

  static inline engine::Handle<AnimationManager> s_live;
  std::vector<engine::Handle<BaseAnimation>> _playingAnimation;
};

}  // namespace Framework::UI::Animation
