#include "foundation/util/routines/WaitForFrameRate.h"

#include <cmath>

#include "engine/time/Time.h"

namespace Framework::Utils {

namespace {

unsigned FramesPerWindow(unsigned frameRate, float checkDelay) {
  const float frames = std::floor(static_cast<float>(frameRate) * checkDelay);
  // A negative or not-a-number window needs no frames (and must not be cast as it is).
  return frames >= 1.0f ? static_cast<unsigned>(frames) : 0u;
}

}  // namespace

WaitForFrameRate::WaitForFrameRate(unsigned frameRate, float checkDelay, float timeout)
    : TIMEOUT(timeout), CHECK_DELAY(checkDelay), TARGET_FPS(FramesPerWindow(frameRate, checkDelay)) {}

bool WaitForFrameRate::keepWaiting() {
  if (TIMEOUT >= 0 && m_Time > TIMEOUT) return false;
  ++m_FrameCount;
  if (m_CheckTime >= CHECK_DELAY) {
    if (m_FrameCount >= TARGET_FPS) return false;
    m_CheckTime -= CHECK_DELAY;
    m_FrameCount = 0;
  }
  const float dt = engine::Time::unscaledDeltaTime();
  m_CheckTime += dt;
  m_Time += dt;
  return true;
}

}  // namespace Framework::Utils
