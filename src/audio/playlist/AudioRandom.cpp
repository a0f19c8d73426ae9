/*
 * Draws all numbers from one generator, seeded from the system's random device on first use and
 * restarted by Seed.
 */
#include "audio/playlist/AudioRandom.h"

#include <random>

namespace Vantorel::Audio {

namespace {

std::mt19937_64& Engine() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

}  // namespace

void AudioRandom::Seed(uint64_t seed) { Engine().seed(seed); }

int AudioRandom::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The distribution includes its upper bound, hence the - 1: Range(0, 3) draws 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Engine());
}

float AudioRandom::Range(float min, float max) {
  if (!(max > min)) return min;
  return std::uniform_real_distribution<float>(min, max)(Engine());
}

}  // namespace Vantorel::Audio
