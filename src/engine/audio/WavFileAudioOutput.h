#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClockPacer.h"
#include "engine/time/Clock.h"

namespace engine {

// Records the mix into a WAV file (32-bit float, stereo, the mixer's rate) at the pace
// of a clock, so tests and headless runs can listen to what was played. The sizes in
// the header are written when the output closes.
class WavFileAudioOutput : public AudioOutput {
 public:
  // Throws std::runtime_error when the file cannot be created. The clock must
  // outlive the output.
  WavFileAudioOutput(const std::filesystem::path& path, Clock& clock);
  ~WavFileAudioOutput() override;

  const char* kind() const override { return "wav"; }
  void Attach(int rate, int64_t framesRendered) override;
  int64_t FramesWanted(int64_t framesRendered) override {
    return pacer_.FramesWanted(framesRendered);
  }
  void Write(const float* samples, int frames) override;
  void WriteSilence(int64_t frames) override;
  // Finishes the header and closes the file; later writes are dropped.
  void Close();

  int64_t framesWritten() const { return framesWritten_; }

 private:
  void WriteHeader();

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  ClockPacer pacer_;
  int rate_ = 48000;
  int64_t framesWritten_ = 0;
  bool full_ = false;
};

}  // namespace engine
