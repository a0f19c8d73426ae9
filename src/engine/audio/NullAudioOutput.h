#pragma once
#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClockPacer.h"
#include "engine/time/Clock.h"

namespace engine {

// Throws the sound away at the pace of a clock: the engine's virtual clock in tests
// and headless play, or a real clock when no audio device could be opened.
class NullAudioOutput : public AudioOutput {
 public:
  // The clock must outlive the output.
  explicit NullAudioOutput(Clock& clock) : pacer_(clock) {}
  // Owns its clock.
  explicit NullAudioOutput(std::unique_ptr<Clock> clock)
      : ownClock_(std::move(clock)), pacer_(*ownClock_) {}

  const char* kind() const override { return "null"; }
  void Attach(int rate, int64_t framesRendered) override { pacer_.Start(rate, framesRendered); }
  int64_t FramesWanted(int64_t framesRendered) override {
    return pacer_.FramesWanted(framesRendered);
  }
  bool wantsSamples() const override { return false; }
  void Write(const float*, int) override {}
  void WriteSilence(int64_t) override {}

 private:
  std::unique_ptr<Clock> ownClock_;
  ClockPacer pacer_;
};

}  // namespace engine
