#pragma once
#include <string>
#include <vector>

namespace engine {

class AudioMixer;
class AudioMixerGroup;

// A stored set of group levels of one mixer, which the mixer can move to over time.
class AudioMixerSnapshot {
 public:
  AudioMixerSnapshot(const AudioMixerSnapshot&) = delete;
  AudioMixerSnapshot& operator=(const AudioMixerSnapshot&) = delete;

  const std::string& name() const { return name_; }
  AudioMixer* audioMixer() const { return mixer_; }

  // A group's level in this snapshot, in dB (sanitized as every mixer level is);
  // groups never set are at 0 dB. A group of another mixer is refused
  // (std::invalid_argument).
  void SetVolume(const AudioMixerGroup& group, float db);
  float GetVolume(const AudioMixerGroup& group) const;

  // Moves the mixer's levels linearly (in dB) from where they are now to this
  // snapshot's, reaching them timeToReach seconds later on the audio clock.
  void TransitionTo(float timeToReach);

 private:
  friend class AudioMixer;
  AudioMixerSnapshot(AudioMixer* mixer, std::string name) : mixer_(mixer), name_(std::move(name)) {}
  float VolumeAt(int groupIndex) const;

  AudioMixer* mixer_;
  std::string name_;
  std::vector<float> volumes_;  // by group index
};

}  // namespace engine
