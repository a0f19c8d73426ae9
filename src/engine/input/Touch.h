#pragma once
#include "engine/core/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in one frame; positions in screen pixels, origin at
// the lower-left corner, y upwards.
struct Touch {
  int fingerId = 0;
  Vector2 position;
  // Movement since the last frame.
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
