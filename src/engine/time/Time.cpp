/*
 * Static forwarders to the current engine's frame clock; no state is kept here, so each call looks
 * the engine up again.
 */
#include "engine/time/Time.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/device/Log.h"

namespace engine {

float Time::deltaTime() { return Engine::Current().frameClock().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Current().frameClock().unscaledDeltaTime(); }
float Time::timeScale() { return Engine::Current().frameClock().timeScale(); }

void Time::SetTimeScale(float scale) {
  // An infinite scale is refused too. The old scale stays, and the caller learns of it only
  // through the log.
  if (!Engine::Current().frameClock().SetTimeScale(scale)) {
    Log::Error("Time scale " + std::to_string(scale) + " is out of range; it must be 0 or more");
  }
}

double Time::time() { return Engine::Current().frameClock().time(); }
double Time::unscaledTime() { return Engine::Current().frameClock().unscaledTime(); }
double Time::realtimeSinceStartup() {
  return Engine::Current().frameClock().realtimeSinceStartup();
}
int Time::frameCount() { return Engine::Current().frameClock().frameCount(); }
// Asked of the clock at the call, not stored at the frame's start.
int64_t Time::UnixSeconds() { return Engine::Current().frameClock().UnixSeconds(); }

}  // namespace engine
