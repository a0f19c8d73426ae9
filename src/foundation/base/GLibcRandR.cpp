/*
 * Generates a repeatable sequence from a 32-bit state. Each draw advances the state three times,
 * and the range overloads reduce one such draw. GetState and Rescue save and restore the position,
 * while Reset returns to the last seed set.
 */
#include "foundation/base/GLibcRandR.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>

namespace Kestrix::BaseGame {

namespace {

// Milliseconds from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochOffsetMs = 62135596800000;

std::int64_t LocalMillisecondsSinceYearOne() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  std::int64_t offsetSeconds = 0;
  // If the conversion fails, the offset stays 0 and the time counts as UTC.
  if (localtime_r(&t, &local)) offsetSeconds = local.tm_gmtoff;
  auto unixMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return unixMs + offsetSeconds * 1000 + kEpochOffsetMs;
}

std::uint32_t Low32(std::int64_t value) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)); }

std::uint32_t Step(std::uint32_t s) { return s * 1103515245u + 12345u; }

}  // namespace

// Only a full 64-bit zero selects the clock: 4294967296 has zero low bits but still gives state 0,
// as SetSeed(0) does.
GLibcRandR::GLibcRandR(std::int64_t seed) { SetSeed(seed == 0 ? LocalMillisecondsSinceYearOne() : seed); }

void GLibcRandR::SetSeed(std::int64_t value) {
  seed = Low32(value);
  assitant = seed;
}

void GLibcRandR::Reset() { assitant = seed; }

int GLibcRandR::Next() {
  std::uint32_t s = assitant;
  s = Step(s);
  // Joins 11, 10 and 10 bits into 31, so the cast to int cannot overflow. From state 1 the first
  // step gives 1103527590; divided by 65536 that is 16838, and modulo 2048 it is 454.
  std::uint32_t result = (s / 65536) % 2048;
  s = Step(s);
  result = result * 1024 + (s / 65536) % 1024;
  s = Step(s);
  result = result * 1024 + (s / 65536) % 1024;
  assitant = s;
  return static_cast<int>(result);
}

int GLibcRandR::Next(int max) {
  std::int64_t r = Next();
  if (max == 0) return static_cast<int>(r);
  // In 64 bits so that max = INT_MIN cannot overflow.
  return static_cast<int>(r % max);
}

int GLibcRandR::Next(int min, int max) {
  if (max <= min) {
    throw std::invalid_argument("parameter max: " + std::to_string(max) +
                                " must bigger than min: " + std::to_string(min));
  }
  // The range wraps to a negative 32-bit value when it exceeds INT_MAX, as the
  // server computes it; the remainder then still lands in [min, max).
  auto range = static_cast<std::int32_t>(static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min));
  // For min -2000000000 and max 2000000000 the range wraps to -294967296, so the offset lies
  // between 0 and 294967295.
  std::int64_t offset = static_cast<std::int64_t>(Next()) % range;
  return static_cast<int>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(offset));
}

// Leaves seed untouched, so a later Reset does not return to the rescued state.
void GLibcRandR::Rescue(std::int64_t state) { assitant = Low32(state); }

std::int64_t GLibcRandR::GetState() { return assitant; }

}  // namespace Kestrix::BaseGame
