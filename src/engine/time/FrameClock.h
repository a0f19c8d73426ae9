#pragma once
#include <cstdint>
#include <memory>

#include "engine/time/Clock.h"

namespace engine {

// The times of the current frame, taken from the clock once at the frame's start.
class FrameClock {
 public:
  explicit FrameClock(std::unique_ptr<Clock> clock);

  void BeginFrame();

  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  // False (and nothing changes) for a negative or not-a-number scale.
  bool SetTimeScale(float scale);
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() { return clock_->Now() - start_; }
  int frameCount() const { return frameCount_; }
  int64_t UnixSeconds() { return clock_->UnixSeconds(); }
  Clock& clock() { return *clock_; }

 private:
  std::unique_ptr<Clock> clock_;
  double start_;
  double lastFrame_;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  int frameCount_ = 0;
};

}  // namespace engine
