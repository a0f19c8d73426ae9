#pragma once
#include "engine/routine/CustomWait.h"

namespace Framework::Utils {

// Waits until the game renders at least frameRate x checkDelay frames within
// one window of checkDelay seconds, or until more than timeout seconds have
// passed (a negative timeout waits for the frame rate alone). Counts unscaled
// time, so a paused time scale does not stop the time-out.
class WaitForFrameRate : public engine::CustomWait {
 public:
  WaitForFrameRate(unsigned frameRate, float checkDelay, float timeout);

  bool keepWaiting() override;

  const float TIMEOUT;
  const float CHECK_DELAY;
  const unsigned TARGET_FPS;

 private:
  unsigned m_FrameCount = 0;
  float m_Time = 0;
  float m_CheckTime = 0;
};

}  // namespace Framework::Utils
