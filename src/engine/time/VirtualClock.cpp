/*
 * Simulated time that starts at 0 and grows only by added seconds.
 */
#include "engine/time/VirtualClock.h"

#include <cmath>

namespace engine {

VirtualClock::VirtualClock(double frameSeconds, int64_t unixStart)
    : frameSeconds_(frameSeconds), unixStart_(unixStart) {}

int64_t VirtualClock::UnixSeconds() {
  return unixStart_ + static_cast<int64_t>(std::floor(now_));
}

void VirtualClock::Advance(double seconds) {
  // Zero, negative and NaN steps change nothing.
  if (seconds > 0) now_ += seconds;
}

}  // namespace engine
