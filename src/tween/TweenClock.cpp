/*
 * Advances a tween by one frame's delta, from the time source fixed at construction.
 */
#include "tween/TweenClock.h"

#include "engine/time/Time.h"

namespace LnF::Tween {

void TweenClock::Advance() {
  elapsed_ += ignoreTimeScale_ ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
}

}  // namespace LnF::Tween
