#pragma once
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

class CreaturePackRenderer;

// Lets an animator state choose the clip of a model: a composite clip, a cross-fade or a
// plain switch, optionally a custom frame range whose end sets "CustomRangeDone".
class CreaturePackStateMachineBehavior : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;

  CreaturePackRenderer* pack_renderer = nullptr;
  std::string play_animation_name;
  bool do_blending = false;
  float blend_delta = 0.1f;
  bool custom_clip_range = false;
  int custom_start_frame = 0;
  int custom_end_frame = 100;
};
