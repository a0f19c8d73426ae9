#include "engine/time/FrameClock.h"

#include <cmath>
#include <utility>

namespace engine {

FrameClock::FrameClock(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)), start_(clock_->Now()), lastFrame_(start_) {}

void FrameClock::BeginFrame() {
  clock_->BeginFrame();
  double now = clock_->Now();
  double unscaled = now - lastFrame_;
  lastFrame_ = now;
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(unscaled);
  deltaTime_ = static_cast<float>(unscaled * timeScale_);
  // Summed in double from the clock, so long runs do not drift from real time.
  unscaledTime_ = now - start_;
  time_ += unscaled * timeScale_;
}

bool FrameClock::SetTimeScale(float scale) {
  if (!(scale >= 0.0f) || std::isinf(scale)) return false;
  timeScale_ = scale;
  return true;
}

}  // namespace engine
