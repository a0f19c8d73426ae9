#pragma once
#include <functional>

#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"

namespace engine {
class Transform;
}

namespace Framework {

// The few tweens the stage runs, all linear on scaled game time. Each reads its
// start value at its first step, writes the eased value every frame while the
// elapsed time is within the duration and the exact end value in the step it
// runs out; a tween whose target is destroyed ends without writing.
class StageTween {
 public:
  StageTween() = delete;

  static engine::Routine Move(engine::Transform* transform, engine::Vector3 target, float duration);
  static engine::Routine MoveLocal(engine::Transform* transform, engine::Vector3 target, float duration);
  static engine::Routine Scale(engine::Transform* transform, engine::Vector3 target, float duration);
  static engine::Routine MoveLocalY(engine::Transform* transform, float targetY, float duration);
  // The local depth alone; x and y are read anew at every step.
  static engine::Routine MoveLocalZ(engine::Transform* transform, float targetZ, float duration);
  static engine::Routine CrossFadeAlpha(std::function<float()> alphaGet, std::function<void(float)> alphaSet,
                                        float alpha, float duration);
};

}  // namespace Framework
