#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"

namespace engine {

// A mixer: a tree of groups (buses) under a master group, volume parameters
// exposed by name, and snapshots. A group's level is the snapshot's, moving over a
// transition, unless a script has set its exposed parameter; that value holds
// until the parameter is cleared. Levels are read by the audio system at the start
// of every block, so a change is heard from the next block on.
//
// Groups and snapshots are handed out as shared pointers that keep the mixer alive,
// so a source may hold its output group for as long as it likes.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static std::shared_ptr<AudioMixer> Create(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }

  // The master group "Master".
  std::shared_ptr<AudioMixerGroup> masterGroup();
  // A new group under parent (the master group when null). A name the mixer has
  // already, or a parent of another mixer, is refused (std::invalid_argument).
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name,
                                            const AudioMixerGroup* parent = nullptr);
  // Null when there is none.
  std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name);

  // Exposes the level of a group under a parameter name. A name already exposed,
  // a group exposed already, or a group of another mixer, is refused
  // (std::invalid_argument).
  void ExposeVolume(std::string parameter, const AudioMixerGroup& group);

  // The first snapshot added is where the mixer starts.
  std::shared_ptr<AudioMixerSnapshot> AddSnapshot(std::string name);
  std::shared_ptr<AudioMixerSnapshot> FindSnapshot(const std::string& name);

  // Sets an exposed parameter in dB; false when no parameter has that name. Not a
  // number or infinity is taken as -80 dB (silence); values are held in -80..+20.
  bool SetFloat(const std::string& name, float value);
  // The parameter's value: the one set, or else the snapshot's at the current audio
  // time. False when no parameter has that name.
  bool GetFloat(const std::string& name, float& value) const;
  // Gives the parameter back to the snapshots. False when no parameter has that name.
  bool ClearFloat(const std::string& name);

  // The group's own level at a time of the audio clock, in dB.
  float VolumeAt(const AudioMixerGroup& group, double dspTime) const;
  // The gain of the group and every group above it multiplied.
  float GainAt(const AudioMixerGroup& group, double dspTime) const;

 private:
  friend class AudioMixerSnapshot;
  explicit AudioMixer(std::string name);
  void CheckOwn(const AudioMixerGroup& group, const char* what) const;
  float SnapshotVolumeAt(int groupIndex, double dspTime) const;
  void StartTransition(const AudioMixerSnapshot& target, float timeToReach);

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // master first
  std::vector<std::optional<float>> overrides_;           // by group index
  std::map<std::string, int> parameters_;                 // name -> group index
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;

  // The transition in progress or last finished: levels move from from_ to target_'s
  // between start_ and start_ + duration_ on the audio clock.
  const AudioMixerSnapshot* target_ = nullptr;
  std::vector<float> from_;
  double start_ = 0.0;
  double duration_ = 0.0;
};

}  // namespace engine
