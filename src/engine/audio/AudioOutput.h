#pragma once
#include <cstdint>

namespace engine {

// Where the mixed sound goes. The audio system asks it once per frame, on the main
// thread, how many frames it wants, renders that many in whole blocks, and hands
// them over. The audio clock counts the frames rendered, so the output's pace is
// the clock's pace.
class AudioOutput {
 public:
  static constexpr int kChannels = 2;

  virtual ~AudioOutput() = default;

  // "null", "wav" or "device".
  virtual const char* kind() const = 0;
  // Called when the output is put in place, before any other call.
  virtual void Attach(int rate, int64_t framesRendered) = 0;
  // Frames the mixer should render now; it renders whole blocks, so up to one
  // block less.
  virtual int64_t FramesWanted(int64_t framesRendered) = 0;
  // False when the samples are thrown away: the mixer then only moves its sources on.
  virtual bool wantsSamples() const { return true; }
  // Interleaved stereo frames.
  virtual void Write(const float* samples, int frames) = 0;
  // That many frames of silence.
  virtual void WriteSilence(int64_t frames) = 0;
};

}  // namespace engine
