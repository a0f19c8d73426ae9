#pragma once
#include <chrono>

#include "engine/time/Clock.h"

namespace engine {

// Wall-clock time for a window: a monotonic clock for frame and real time, the
// system clock for Unix time.
class RealClock : public Clock {
 public:
  RealClock();
  double Now() override;
  int64_t UnixSeconds() override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
