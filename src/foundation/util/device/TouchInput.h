#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "foundation/util/device/Touch.h"

namespace Framework::Utils {

// The touches of the current frame, as the platform layer hands them over in
// the engine's input phase (Engine::onInput). What was handed over in an
// earlier frame is gone. Main thread only. A facade over engine::Input,
// which the UI event system reads too.
class TouchInput {
 public:
  // The platform's touches of this frame, in its order.
  static void SetTouches(std::vector<Touch> touches);
  // The mouse of this frame, which acts as finger 0: a press begins a touch,
  // holding it moves (or holds still), a release ends it.
  static void SetMouse(engine::Vector2 position, bool pressed);
  // This frame's touches, the mouse's last.
  static std::vector<Touch> touches();
  // Forgets the touches and the mouse.
  static void Reset();
};

}  // namespace Framework::Utils
