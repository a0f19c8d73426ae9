#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace Lanternfall::UI {

// Stands in for a video player: there is no decoder here, so a clip is only
// its frame count and rate, and playing it advances the current frame with
// the frame time. Preparing takes a set number of frames; a stalled player
// keeps showing the frame it has.
class VideoPlayer : public engine::Component {
 public:
  VideoPlayer() = default;
  VideoPlayer(const VideoPlayer&) = default;

  void Prepare();
  bool isPrepared() const { return prepared_; }
  // Plays from the first frame; prepares first when not prepared.
  void Play();
  void Stop();
  // Until the last frame has been shown.
  bool isPlaying() const { return playing_; }
  // The frame shown, from 0; -1 before playing.
  int64_t frame() const { return frame_; }
  // Seconds.
  double length() const { return frameRate > 0 ? static_cast<double>(frameCount) / frameRate : 0.0; }

  int64_t frameCount = 200;
  double frameRate = 60.0;
  // Frames from Prepare until prepared; negative: never.
  int prepareFrames = 1;
  // While set, the picture does not advance (a decoder that blocks).
  bool stalled = false;

 protected:
  void Update() override;

 private:
  bool preparing_ = false;
  bool prepared_ = false;
  bool playing_ = false;
  int preparedIn_ = 0;
  double time_ = 0.0;
  int64_t frame_ = -1;
};

}  // namespace Lanternfall::UI
