#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace Framework {

// Parallax settings of a camera. It does nothing by itself: the stage only
// switches it off and on around camera animations.
class Parallax : public engine::Component {
 public:
  Parallax() = default;
  Parallax(const Parallax&) = default;

  engine::Vector2 speed{2, 2};
  engine::Vector2 direction{1, 0};
  float minX = -0.5f;
  float minY = -0.5f;
  float maxX = 0.5f;
  float maxY = 0.5f;
  bool horizontalMoveVertical = false;

  // The Parallax on the camera's object, if any, switched.
  static void SetEnabledOn(const engine::Component* camera, bool enabled);
};

}  // namespace Framework
