#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved float frames, mono or stereo, at the clip's own rate.
// The mixer resamples it to the output rate while playing.
class AudioClip {
 public:
  // Silence of the given shape, to be filled with SetData. Throws std::invalid_argument
  // for channels other than 1 or 2, a rate of 0 or less, or a negative length.
  static std::shared_ptr<AudioClip> Create(std::string name, int64_t lengthSamples, int channels,
                                           int frequency);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Frames per channel.
  int64_t samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Seconds.
  double length() const { return static_cast<double>(samples_) / frequency_; }

  // Interleaved, samples() * channels() values.
  const std::vector<float>& data() const { return data_; }
  // Copies interleaved values in from frame offsetSamples on, as many as fit. A value
  // that is not a number or infinite is stored as 0, so it never reaches the mix.
  // False when the offset lies outside the clip.
  bool SetData(std::span<const float> values, int64_t offsetSamples);

 private:
  AudioClip(std::string name, int64_t samples, int channels, int frequency);

  std::string name_;
  int64_t samples_;
  int channels_;
  int frequency_;
  std::vector<float> data_;
};

}  // namespace engine
