#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// Plays a clip into the mix: directly to the listener, or through a mixer group.
// Only an enabled source on an active object plays; disabling it stops it.
//
// `time` is the play position, and also where the next Play starts: 0 after Stop
// or the end of the clip, where it was after Pause, or what was written to it.
// Play and PlayScheduled on a source that is already playing start the clip again
// from its beginning. Settings are read by the mixer once per block, so a change
// is heard from the next block on.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  // A copy has the settings, not the playback: it starts stopped.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Another clip stops the source and puts the position back to 0.
  void SetClip(std::shared_ptr<AudioClip> clip);
  // 0..1; values outside are held inside, and one that is not a number is taken as 0.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // Playback speed, 0..3 (0 holds the source silent where it is); not a number is
  // refused with an error logged.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // A muted source plays on, unheard.
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  // Plays whenever the source becomes enabled.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  // Null sends the source straight to the listener.
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return outputGroup_; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    outputGroup_ = std::move(group);
  }

  // Playing, or waiting for a scheduled start.
  bool isPlaying() const;
  // Seconds into the clip. Writing needs a clip and a value in 0..its length;
  // anything else is refused with an error logged.
  double time() const;
  void SetTime(double seconds);
  // The same in frames of the clip.
  int64_t timeSamples() const;
  void SetTimeSamples(int64_t samples);

  // Starts with the next block the mixer renders.
  void Play();
  // Starts on the frame of the audio clock (AudioSystem::dspTime) at that time; a time
  // already past starts with the next block.
  void PlayScheduled(double time);
  // Stops, and drops a scheduled start that has not come yet: it never sounds.
  void Stop();
  // Holds the position; a scheduled start that has not come is dropped.
  void Pause();
  void UnPause();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Scheduled, Playing, Paused };

  bool CanPlay(const char* what);
  void StopVoice();

  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<AudioMixerGroup> outputGroup_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;

  AudioSystem* system_ = nullptr;  // while enabled
  State state_ = State::Stopped;
  double position_ = 0.0;  // frames of the clip, fractional under pitch
  int64_t startFrame_ = 0;  // audio-clock frame of a scheduled start
};

}  // namespace engine
