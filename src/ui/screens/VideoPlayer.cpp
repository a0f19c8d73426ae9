/*
 * Counts a clip's frames by time in place of decoding it. Prepare starts a countdown that Update
 * finishes, and a Play that comes before its end starts nothing, so it has to be called again once
 * prepared.
 */
#include "ui/screens/VideoPlayer.h"

#include <cmath>

#include "engine/time/Time.h"

namespace Lanternfall::UI {

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_) return;
  preparing_ = true;
  preparedIn_ = prepareFrames;
  if (preparedIn_ == 0) {
    preparing_ = false;
    prepared_ = true;
  }
}

void VideoPlayer::Play() {
  Prepare();
  if (!prepared_) return;
  playing_ = frameCount > 0;
  time_ = 0.0;
  frame_ = playing_ ? 0 : -1;
}

void VideoPlayer::Stop() {
  playing_ = false;
  time_ = 0.0;
  frame_ = -1;
}

void VideoPlayer::Update() {
  // The check for a positive count keeps a negative one from ever reaching 0.
  if (preparing_ && preparedIn_ > 0 && --preparedIn_ == 0) {
    preparing_ = false;
    prepared_ = true;
  }
  if (!playing_ || stalled) return;
  time_ += engine::Time::deltaTime();
  const auto reached = static_cast<int64_t>(std::floor(time_ * frameRate));
  // At 60 frames a second and 200 frames, 0.5 s shows frame 30, and 3.32 s gives 199, the last,
  // where playing ends. A long frame time can skip pictures but not pass the end.
  if (reached >= frameCount - 1) {
    frame_ = frameCount - 1;
    playing_ = false;
    return;
  }
  frame_ = reached;
}

}  // namespace Lanternfall::UI
