/*
 * Allocates a silent buffer of fixed size and lets SetData overwrite parts of it. Create checks
 * the shape before the constructor computes the buffer size from it.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int64_t samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(samples),
      channels_(channels),
      frequency_(frequency),
      data_(static_cast<size_t>(samples) * channels, 0.0f) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int64_t lengthSamples,
                                             int channels, int frequency) {
  if (channels < 1 || channels > 2) {
    throw std::invalid_argument("audio clip '" + name + "' has " + std::to_string(channels) +
                                " channels; only mono and stereo are played");
  }
  if (frequency <= 0) {
    throw std::invalid_argument("audio clip '" + name + "' needs a sample rate above 0");
  }
  if (lengthSamples < 0) {
    throw std::invalid_argument("audio clip '" + name + "' cannot have a negative length");
  }
  // The constructor is private, so make_shared could not call it.
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), lengthSamples, channels,
                                                  frequency));
}

bool AudioClip::SetData(std::span<const float> values, int64_t offsetSamples) {
  // An offset equal to samples_ is accepted and copies nothing, which still counts as success.
  if (offsetSamples < 0 || offsetSamples > samples_) return false;
  size_t start = static_cast<size_t>(offsetSamples) * channels_;
  // Counts values, not frames: a stereo clip of 100 frames written from frame 90 starts at value
  // 180 and takes at most 20.
  size_t count = std::min(values.size(), data_.size() - start);
  for (size_t i = 0; i < count; ++i) {
    float v = values[i];
    data_[start + i] = std::isfinite(v) ? v : 0.0f;
  }
  return true;
}

}  // namespace engine
