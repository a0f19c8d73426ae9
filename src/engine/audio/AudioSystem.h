#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/time/Clock.h"

namespace engine {

class AudioListener;
class AudioSource;

// The engine's software mixer and its audio clock. Scene components (sources, the
// listener) only hold state; at the end of every frame the engine calls Update,
// which renders, block by block, as many frames as the output wants, reading each
// source's settings and its mixer group's level once per block, and hands them to
// the output. The audio clock is the count of frames rendered: it runs at the
// output's pace, apart from frames and from the time scale, and a start scheduled
// on it lands on its exact frame whatever the frame rate.
//
// Everything here runs on the main thread; only the device output has a thread of
// its own, which sees nothing but its queue of rendered frames.
class AudioSystem {
 public:
  static constexpr int kDefaultRate = 48000;
  static constexpr int kDefaultBlockFrames = 1024;

  // Starts with the null output paced by the clock, which must outlive the system.
  explicit AudioSystem(Clock& clock);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The running engine's; Current throws std::logic_error when no engine runs.
  static AudioSystem& Current();
  static AudioSystem* TryCurrent();

  // Seconds of sound rendered: frames rendered / rate.
  double dspTime() const { return static_cast<double>(framesRendered_) / rate_; }
  int64_t framesRendered() const { return framesRendered_; }
  int outputRate() const { return rate_; }
  int blockFrames() const { return blockFrames_; }

  // The output rate and block size. Only before the first frame is rendered and
  // while nothing plays; otherwise (or for values of 0 or less) false, with an
  // error logged.
  bool SetFormat(int rate, int blockFrames);

  // Replaces the output; the audio clock counts on. Null puts back the null output
  // on the clock given at construction.
  void SetOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput& output() { return *output_; }
  // The SDL2 audio device. When none opens (no sound device, as in CI), the game
  // goes on with the null output on a real clock, and a warning is logged. Answers
  // whether the device opened.
  bool OpenDevice();

  // Renders what the output wants now.
  void Update();

 private:
  friend class AudioListener;
  friend class AudioSource;

  void Add(AudioSource* source);
  void Remove(AudioSource* source);
  void Add(AudioListener* listener);
  void Remove(AudioListener* listener);

  bool AnyVoiceIn(int64_t endFrame) const;
  int64_t NextScheduledStart() const;
  void CheckListeners();
  void RenderBlock(bool mix);
  // Moves a playing source on by frames output frames, adding it into out (when
  // not null) at the gain given; stops it at the end of a clip that does not loop.
  void Advance(AudioSource& source, float* out, int frames, float gain);

  Clock& clock_;
  std::unique_ptr<AudioOutput> output_;
  int rate_ = kDefaultRate;
  int blockFrames_ = kDefaultBlockFrames;
  int64_t framesRendered_ = 0;
  std::vector<float> mix_;
  std::vector<AudioSource*> sources_;  // in the order they were enabled
  std::vector<AudioListener*> listeners_;
  bool warnedNoListener_ = false;
  size_t warnedListenerCount_ = 1;
};

}  // namespace engine
