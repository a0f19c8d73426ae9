#pragma once
#include <cstdint>

namespace engine {

// The one source of time of a running engine: frame time, real time and Unix
// time all come from here, so a test or a headless run can replace it.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock started; never goes back.
  virtual double Now() = 0;
  virtual int64_t UnixSeconds() = 0;
  // Called at the start of every frame, before the frame's time is taken.
  virtual void BeginFrame() {}
};

}  // namespace engine
