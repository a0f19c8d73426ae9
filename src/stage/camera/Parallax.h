#pragma once
#include "engine/core/Component.h"

namespace Framework {

// The drift of a camera. The stage only switches it off and on through its
// enabled flag (the camera entrance and the camera animation); the drift
// itself is the UI toolkit's.
class Parallax : public engine::Component {
 public:
  Parallax() = default;
  Parallax(const Parallax&) = default;

  // The Parallax on the camera's object, if any, switched.
  static void SetEnabledOn(const engine::Component* camera, bool enabled);
};

}  // namespace Framework
