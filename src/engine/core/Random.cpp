/*
 * Draws numbers from one shared Mersenne Twister, seeded from the system's random device until
 * InitState reseeds it. Each call holds the mutex while using the generator.
 */
#include "engine/core/Random.h"

#include <mutex>
#include <random>

namespace engine {

namespace {
std::mutex g_mutex;
std::mt19937& Engine() {
  static std::mt19937 e(std::random_device{}());
  return e;
}
}  // namespace

void Random::InitState(uint32_t seed) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Engine().seed(seed);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::lock_guard<std::mutex> lock(g_mutex);
  // The distribution includes both ends, hence max - 1: Range(0, 3) yields 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

float Random::Range(float min, float max) {
  // Written as a negation so that a NaN bound also returns min.
  if (!(max > min)) return min;
  std::lock_guard<std::mutex> lock(g_mutex);
  float v = std::uniform_real_distribution<float>(min, max)(Engine());
  return v > max ? max : v;
}

}  // namespace engine
