/*
 * Turns decibel levels into linear gain factors, cleaning the level first: 0 dB gives 1, 20 dB
 * gives 10, and 40 dB is held to 10 too.
 */
#include "engine/audio/Decibels.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Decibels::Sanitize(float db) {
  if (!std::isfinite(db)) return kSilent;
  return std::clamp(db, kSilent, kMax);
}

float Decibels::ToGain(float db) {
  db = Sanitize(db);
  if (db <= kSilent) return 0.0f;
  return static_cast<float>(std::pow(10.0, db / 20.0));
}

}  // namespace engine
