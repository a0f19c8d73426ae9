#pragma once
#include <cstdint>

namespace Vantorel::Audio {

// The random source of the audio library (random play-list items, random pitch
// and volume); main thread only. Tests seed it to make draws repeatable.
class AudioRandom {
 public:
  static void Seed(uint64_t seed);
  // An integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // A float in [min, max]; min when max is not above it.
  static float Range(float min, float max);
};

}  // namespace Vantorel::Audio
