#pragma once
#include <cstdint>

namespace engine {

// The engine's random source for content behaviours (not for game rules, which take
// their randomness from the handler context).
class Random {
 public:
  static void InitState(uint32_t seed);
  // An integer from min up to, not including, max; min when max <= min.
  static int Range(int min, int max);
  // A float from min to max, both included.
  static float Range(float min, float max);
};

}  // namespace engine
