#include "engine/audio/ClockPacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ClockPacer::Start(int rate, int64_t framesRendered) {
  rate_ = rate;
  startSeconds_ = clock_.Now();
  startFrames_ = framesRendered;
}

int64_t ClockPacer::FramesWanted(int64_t framesRendered) {
  const double elapsed = std::max(0.0, clock_.Now() - startSeconds_);
  // A frame time such as 1/60 s summed many times lands a hair below the exact
  // frame count; the small allowance keeps such a frame from being a block short.
  const auto target = startFrames_ + static_cast<int64_t>(std::floor(elapsed * rate_ + 1e-6));
  return std::max<int64_t>(0, target - framesRendered);
}

}  // namespace engine
