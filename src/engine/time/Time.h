#pragma once
#include <cstdint>

namespace engine {

// The current frame's times, as the running engine's frame clock gives them.
// One frame's values stay the same for the whole frame, except realtimeSinceStartup.
class Time {
 public:
  // Seconds of game time since the last frame (scaled by timeScale).
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  // A negative or not-a-number scale is refused with an error logged.
  static void SetTimeScale(float scale);
  // Game time at the start of this frame: the sum of the scaled frame times.
  static double time();
  static double unscaledTime();
  // Real seconds since the engine started, read now.
  static double realtimeSinceStartup();
  // 1 in the first frame; 0 before it.
  static int frameCount();
  static int64_t UnixSeconds();
};

}  // namespace engine
