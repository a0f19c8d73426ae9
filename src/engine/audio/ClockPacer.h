#pragma once
#include <cstdint>

#include "engine/time/Clock.h"

namespace engine {

// Paces an output that has no device behind it by a clock: the frames wanted are
// those the clock's seconds since Start account for.
class ClockPacer {
 public:
  explicit ClockPacer(Clock& clock) : clock_(clock) {}

  void Start(int rate, int64_t framesRendered);
  int64_t FramesWanted(int64_t framesRendered);

 private:
  Clock& clock_;
  int rate_ = 0;
  double startSeconds_ = 0.0;
  int64_t startFrames_ = 0;
};

}  // namespace engine
