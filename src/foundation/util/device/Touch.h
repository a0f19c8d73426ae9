#pragma once
#include "engine/core/Vector2.h"

namespace Framework::Utils {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in one frame; positions in screen pixels.
struct Touch {
  int fingerId = 0;
  engine::Vector2 position;
  // Movement since the last frame.
  engine::Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace Framework::Utils
