#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

class CreaturePackRenderer;

// Wanders a figure between random targets, hovering near a target and flying between.
class HummerScript : public engine::Component {
 public:
  CreaturePackRenderer* pack_renderer = nullptr;
  engine::Vector3 target_pos;
  int state_cnter = 0;
  int state_duration = 0;
  float move_ratio = 0.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  void PickTarget();
};
