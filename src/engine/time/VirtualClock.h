#pragma once
#include <cstdint>

#include "engine/time/Clock.h"

namespace engine {

// A clock that moves only when told: by a fixed frame time at every frame, and
// by Advance for time that passes outside frames. Tests and headless play use it,
// so a whole episode plays in a fraction of a second of wall time.
class VirtualClock : public Clock {
 public:
  // The default Unix start is 2026-01-01 00:00:00 UTC.
  explicit VirtualClock(double frameSeconds = 1.0 / 60.0, int64_t unixStart = 1767225600);

  double Now() override { return now_; }
  int64_t UnixSeconds() override;
  void BeginFrame() override { now_ += frameSeconds_; }

  void Advance(double seconds);
  double frameSeconds() const { return frameSeconds_; }
  void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

 private:
  double frameSeconds_;
  int64_t unixStart_;
  double now_ = 0.0;
};

}  // namespace engine
