#pragma once
#include <cstdint>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "ui/screens/VideoPlayer.h"

namespace Lanternfall::UI {

// Plays the logo clip and decides when it is over: at the end frame, when the
// picture stalls for a whole check interval, or a second after the clip's
// length, whichever comes first; then the cover fades in.
class LogoPlayer : public engine::Component {
 public:
  // The stall check's interval; a clip not prepared within it ends the logo too.
  static constexpr float kFrameBlockInterval = 2.0f;

  LogoPlayer() = default;
  LogoPlayer(const LogoPlayer&) = default;

  void Play();
  // Set once the closing fade has ended.
  bool IsCompleted() const { return isCompleted_; }
  // Ends the logo, once: the watchdogs stop and the closing fade starts.
  void Complete();
  engine::Routine CheckVideoTimeout(float length);
  engine::Routine CheckFrameBlock(float time);

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(videoPlayer);
    map.Remap(canvasGroup);
  }

  engine::Handle<VideoPlayer> videoPlayer;
  // Faded from 0 to 1 when the logo ends.
  engine::Handle<engine::CanvasGroup> canvasGroup;
  int64_t endFrame = 190;
  float lerpTime = 0.3f;
  bool videoIsPlaying = false;

 private:
  engine::Routine DoPlay();
  engine::Routine LerpLogo();
  void SetAlpha(float alpha);

  bool completing_ = false;
  bool isCompleted_ = false;
};

}  // namespace Lanternfall::UI
