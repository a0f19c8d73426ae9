#pragma once
#include <string>

namespace engine {

class AudioMixer;

// One bus of a mixer. Sources that output to it, and the groups below it, are
// scaled by its level and by the levels of every group above it.
class AudioMixerGroup {
 public:
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string& name() const { return name_; }
  AudioMixer* audioMixer() const { return mixer_; }
  // Null for the master group.
  AudioMixerGroup* parent() const { return parent_; }

 private:
  friend class AudioMixer;
  friend class AudioMixerSnapshot;
  AudioMixerGroup(AudioMixer* mixer, AudioMixerGroup* parent, std::string name, int index)
      : mixer_(mixer), parent_(parent), name_(std::move(name)), index_(index) {}

  AudioMixer* mixer_;
  AudioMixerGroup* parent_;
  std::string name_;
  int index_;
};

}  // namespace engine
