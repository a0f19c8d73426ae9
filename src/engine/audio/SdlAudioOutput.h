#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBlockQueue.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

// The SDL2 audio device of a window. SDL calls its callback on the device's own
// thread; the callback only takes rendered frames from the block queue that the
// main-thread mixer keeps topped up a few blocks ahead, so it never races the mixer.
// The device's pace drives the audio clock.
class SdlAudioOutput : public AudioOutput {
 public:
  // Opens the default device for 32-bit float stereo at the rate given (SDL converts
  // to what the device takes). Throws std::runtime_error with SDL's reason when no
  // device opens.
  SdlAudioOutput(int rate, int blockFrames);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  const char* kind() const override { return "device"; }
  void Attach(int rate, int64_t framesRendered) override;
  int64_t FramesWanted(int64_t framesRendered) override;
  void Write(const float* samples, int frames) override;
  void WriteSilence(int64_t frames) override;

  const AudioBlockQueue& queue() const { return *queue_; }

 private:
  static void Callback(void* userdata, uint8_t* stream, int length);

  std::unique_ptr<AudioBlockQueue> queue_;
  uint32_t device_ = 0;
  int aheadFrames_;
};

}  // namespace engine
