/*
 * Holds a tree of volume groups and works out the gain of a group at a given audio time. A group's
 * index is its slot in groups_ and overrides_, and in from_ once there is a snapshot; AddGroup
 * grows them together. A level is the override if SetFloat has set one, else a blend from from_ to
 * the target snapshot, and GainAt multiplies it with the parents' gains. A transition stores just
 * its starting levels, start time and length; nothing ticks, levels are computed when asked for.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"

namespace engine {

namespace {

// The audio clock of the running engine; without one a transition is immediate.
double NowOrEndOfTime() {
  AudioSystem* audio = AudioSystem::TryCurrent();
  return audio ? audio->dspTime() : std::numeric_limits<double>::infinity();
}

}  // namespace

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  groups_.push_back(
      std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, nullptr, "Master", 0)));
  overrides_.emplace_back();
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  // The private constructor rules out make_shared; a shared_ptr must own the mixer before
  // shared_from_this can be used.
  return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::masterGroup() {
  // Points at the group but shares the mixer's reference count; groups_ remains the group's owner.
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), groups_.front().get());
}

void AudioMixer::CheckOwn(const AudioMixerGroup& group, const char* what) const {
  // An index from another mixer would address the wrong slot here, so this check comes before the
  // index is used.
  if (group.mixer_ != this) {
    throw std::invalid_argument(std::string(what) + ": group '" + group.name_ +
                                "' belongs to another mixer than '" + name_ + "'");
  }
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      const AudioMixerGroup* parent) {
  if (parent) CheckOwn(*parent, "AddGroup");
  for (const auto& g : groups_) {
    if (g->name_ == name) {
      throw std::invalid_argument("mixer '" + name_ + "' has a group '" + name + "' already");
    }
  }
  AudioMixerGroup* up = parent ? groups_[parent->index_].get() : groups_.front().get();
  // The next free slot, which the push_backs below must fill in step.
  int index = static_cast<int>(groups_.size());
  groups_.push_back(
      std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, up, std::move(name), index)));
  overrides_.emplace_back();
  // Starts the new group at the target's level, so a transition under way does not move it.
  if (target_) from_.push_back(target_->VolumeAt(index));
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), groups_.back().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) {
  for (const auto& g : groups_) {
    if (g->name_ == name) return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g.get());
  }
  return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, const AudioMixerGroup& group) {
  CheckOwn(group, "ExposeVolume");
  if (parameters_.count(parameter)) {
    throw std::invalid_argument("mixer '" + name_ + "' exposes '" + parameter + "' already");
  }
  for (const auto& [name, index] : parameters_) {
    // One name per group keeps a single parameter in charge of each override slot.
    if (index == group.index_) {
      throw std::invalid_argument("the level of group '" + group.name_ + "' is exposed as '" +
                                  name + "' already");
    }
  }
  parameters_.emplace(std::move(parameter), group.index_);
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::AddSnapshot(std::string name) {
  for (const auto& s : snapshots_) {
    if (s->name_ == name) {
      throw std::invalid_argument("mixer '" + name_ + "' has a snapshot '" + name + "' already");
    }
  }
  snapshots_.push_back(
      std::unique_ptr<AudioMixerSnapshot>(new AudioMixerSnapshot(this, std::move(name))));
  if (!target_) {
    // The start snapshot holds from the beginning.
    target_ = snapshots_.front().get();
    from_.assign(groups_.size(), 0.0f);
    // With no duration and a start in the infinite past, SnapshotVolumeAt answers with the
    // target's level at once.
    start_ = -std::numeric_limits<double>::infinity();
    duration_ = 0.0;
  }
  return std::shared_ptr<AudioMixerSnapshot>(shared_from_this(), snapshots_.back().get());
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(const std::string& name) {
  for (const auto& s : snapshots_) {
    if (s->name_ == name) return std::shared_ptr<AudioMixerSnapshot>(shared_from_this(), s.get());
  }
  return nullptr;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  overrides_[it->second] = Decibels::Sanitize(value);
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  value = VolumeAt(*groups_[it->second], NowOrEndOfTime());
  return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  // The level falls back to wherever the snapshot blend stands now, which kept moving beneath the
  // override.
  overrides_[it->second].reset();
  return true;
}

float AudioMixer::SnapshotVolumeAt(int index, double dspTime) const {
  if (!target_) return 0.0f;
  const float to = target_->VolumeAt(index);
  const double elapsed = dspTime - start_;
  // This also covers the infinite time used when no engine runs. The target's level is read afresh
  // on each call, so editing the active snapshot takes effect without a new transition.
  if (duration_ <= 0.0 || elapsed >= duration_) return to;
  if (elapsed <= 0.0) return from_[index];
  const double f = elapsed / duration_;
  // Going from 0 to -20 dB over 2 s from time 10, at 10.5 f is 0.25 and the level -5 dB.
  return static_cast<float>(from_[index] + (to - from_[index]) * f);
}

float AudioMixer::VolumeAt(const AudioMixerGroup& group, double dspTime) const {
  CheckOwn(group, "VolumeAt");
  const auto& set = overrides_[group.index_];
  return set ? *set : SnapshotVolumeAt(group.index_, dspTime);
}

float AudioMixer::GainAt(const AudioMixerGroup& group, double dspTime) const {
  float gain = 1.0f;
  // Walks up to the master, whose parent is null, and stops early once the product is 0. Linear
  // gains multiply: 0.5 under a master at 0.5 gives 0.25.
  for (const AudioMixerGroup* g = &group; g && gain > 0.0f; g = g->parent_) {
    gain *= Decibels::ToGain(VolumeAt(*g, dspTime));
  }
  return gain;
}

void AudioMixer::StartTransition(const AudioMixerSnapshot& target, float timeToReach) {
  const double now = NowOrEndOfTime();
  std::vector<float> from(groups_.size());
  // Built in a local vector because SnapshotVolumeAt still reads the old from_, target_, start_
  // and duration_; these may change only after the loop. Overrides are left out, so a parameter
  // cleared later returns to the snapshots' path and not to the value it was set to.
  for (size_t i = 0; i < groups_.size(); ++i) from[i] = SnapshotVolumeAt(static_cast<int>(i), now);
  from_ = std::move(from);
  target_ = &target;
  start_ = std::isfinite(now) ? now : 0.0;
  // Not a number or a negative time moves at once.
  duration_ = (timeToReach > 0.0f && std::isfinite(now)) ? timeToReach : 0.0;
}

// ---- Snapshots

void AudioMixerSnapshot::SetVolume(const AudioMixerGroup& group, float db) {
  mixer_->CheckOwn(group, "SetVolume");
  // Grows just far enough: setting group 3 in an empty snapshot makes four entries, with groups 0
  // to 2 at 0 dB.
  if (volumes_.size() <= static_cast<size_t>(group.index_)) volumes_.resize(group.index_ + 1, 0.0f);
  volumes_[group.index_] = Decibels::Sanitize(db);
}

float AudioMixerSnapshot::GetVolume(const AudioMixerGroup& group) const {
  mixer_->CheckOwn(group, "GetVolume");
  return VolumeAt(group.index_);
}

float AudioMixerSnapshot::VolumeAt(int index) const {
  // The list may be shorter than the mixer's, for instance when groups were added after the last
  // SetVolume.
  return static_cast<size_t>(index) < volumes_.size() ? volumes_[index] : 0.0f;
}

void AudioMixerSnapshot::TransitionTo(float timeToReach) {
  mixer_->StartTransition(*this, timeToReach);
}

}  // namespace engine
