#pragma once
#include <functional>

#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"

namespace engine {
class Transform;
}

namespace Framework {

// The tweens the stage runs, all linear and unclamped on scaled game time,
// through the easing library's helpers.
class StageTween {
 public:
  StageTween() = delete;

  static engine::Routine Move(engine::Transform* transform, engine::Vector3 target, float duration);
  static engine::Routine MoveLocal(engine::Transform* transform, engine::Vector3 target, float duration);
  static engine::Routine Scale(engine::Transform* transform, engine::Vector3 target, float duration);
  static engine::Routine MoveLocalY(engine::Transform* transform, float targetY, float duration);
  // The local depth; x and y stay where they are at the call.
  static engine::Routine MoveLocalZ(engine::Transform* transform, float targetZ, float duration);
  static engine::Routine CrossFadeAlpha(std::function<float()> alphaGet, std::function<void(float)> alphaSet,
                                        float alpha, float duration);
};

}  // namespace Framework
