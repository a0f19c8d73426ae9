#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Lanternfall {

// Fires a trigger of its animator; called by scene bindings.
class PlayAnimation : public engine::Component {
 public:
  engine::Handle<engine::Animator> animator;

  void Play(const std::string& triggerName) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(triggerName);
  }
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(animator); }
};

}  // namespace Lanternfall
