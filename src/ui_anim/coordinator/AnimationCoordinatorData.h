#pragma once
#include "engine/core/Handle.h"
#include "ui_anim/core/BaseAnimation.h"

namespace Framework::UI::Animation {

// One entry of a coordinator's stack: which run of which animation to start,
// after what delay, whether the stack waits for the run's planned length, and
// whether the coordinator waits for its end at all.
struct AnimationCoordinatorData {
  engine::Handle<BaseAnimation> target;
  BaseAnimation::AnimationStack type = BaseAnimation::AnimationStack::Show;
  float delay = 0.0f;
  bool wait = false;
  bool dontTrack = false;
};

}  // namespace Framework::UI::Animation
