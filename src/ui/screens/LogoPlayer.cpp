/*
 * Plays the logo clip and fades a cover in when it ends. DoPlay prepares the clip, starts it and
 * watches for the end frame, while CheckVideoTimeout and CheckFrameBlock run beside it as
 * watchdogs. Each of them ends in Complete, which lets only the first through and starts LerpLogo;
 * that fade sets the completed flag last.
 */
#include "ui/screens/LogoPlayer.h"

#include "engine/device/Log.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"

namespace Lanternfall::UI {

void LogoPlayer::Play() { StartRoutine(DoPlay()); }

engine::Routine LogoPlayer::DoPlay() {
  VideoPlayer* video = videoPlayer.Get();
  if (!video) {
    engine::Log::Error("LogoPlayer has no video player");
    Complete();
    co_return;
  }
  video->Prepare();
  float waited = 0.0f;
  while (!video->isPrepared()) {
    // A clip that never gets ready would hold the start-up for ever.
    if (waited >= kFrameBlockInterval) {
      engine::Log::Warning("The logo clip was not prepared in time");
      Complete();
      co_return;
    }
    co_await engine::NextFrame{};
    waited += engine::Time::deltaTime();
    // The player may be destroyed during any wait, so the handle is read again after each one.
    if (!(video = videoPlayer.Get())) {
      Complete();
      co_return;
    }
  }
  video->Play();
  videoIsPlaying = true;
  // A clip of 6 seconds gets a limit of 7.
  StartRoutine(CheckVideoTimeout(static_cast<float>(video->length() + 1.0)));
  StartRoutine(CheckFrameBlock(kFrameBlockInterval));
  while (true) {
    video = videoPlayer.Get();
    if (!video || video->frame() >= endFrame) {
      Complete();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine LogoPlayer::CheckVideoTimeout(float length) {
  co_await engine::WaitForSeconds(length);
  if (videoIsPlaying) Complete();
}

engine::Routine LogoPlayer::CheckFrameBlock(float time) {
  while (true) {
    const VideoPlayer* video = videoPlayer.Get();
    // With no player, -1 is noted, though the check after the wait ends the logo in that case
    // anyway.
    const int64_t noted = video ? video->frame() : -1;
    co_await engine::WaitForSeconds(time);
    video = videoPlayer.Get();
    // The frame must have moved on since it was noted: 40 then 40 counts as a stall, 40 then 41
    // does not.
    if (!video || video->frame() <= noted) {
      Complete();
      co_return;
    }
  }
}

void LogoPlayer::Complete() {
  if (completing_) return;
  completing_ = true;
  videoIsPlaying = false;
  // The stop must come before the start, or the new fade would be stopped along with the
  // watchdogs.
  StopAllRoutines();
  StartRoutine(LerpLogo());
}

engine::Routine LogoPlayer::LerpLogo() {
  float t = 0.0f;
  do {
    // With a lerpTime of 0.3, t = 0.15 gives an alpha of 0.5. A lerpTime of 0 skips the division
    // and covers at once.
    SetAlpha(lerpTime > 0 ? t / lerpTime : 1.0f);
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime();
  } while (t < lerpTime);
  if (VideoPlayer* video = videoPlayer.Get()) {
    video->Stop();
    video->SetEnabled(false);
  }
  // The loop ends without drawing the last step, so full cover is set here.
  SetAlpha(1.0f);
  isCompleted_ = true;
}

void LogoPlayer::SetAlpha(float alpha) {
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(alpha > 1.0f ? 1.0f : alpha);
}

}  // namespace Lanternfall::UI
