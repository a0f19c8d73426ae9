#include "ui/effects/ScreenTouchEffectAutoDestroy.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"

namespace Lanternfall::UI {

void ScreenTouchEffectAutoDestroy::Start() {
  startTime = engine::Time::realtimeSinceStartup();
  startTimeSet = true;
}

void ScreenTouchEffectAutoDestroy::Destroy() {
  // A finger lifted in the frame its effect was made: the effect starts now.
  if (!startTimeSet) {
    startTime = engine::Time::realtimeSinceStartup();
    startTimeSet = true;
  }
  StartRoutine(DelayedDestroy());
}

// Real seconds, like the start time, so a paused game still clears its touches.
engine::Routine ScreenTouchEffectAutoDestroy::DelayedDestroy() {
  const double played = engine::Time::realtimeSinceStartup() - startTime;
  const double wait = std::max({0.0, lifeTime - played, static_cast<double>(destroyWaittingTime)});
  co_await engine::WaitForSecondsRealtime(wait);
  engine::Object::Destroy(gameObject());
}

}  // namespace Lanternfall::UI
