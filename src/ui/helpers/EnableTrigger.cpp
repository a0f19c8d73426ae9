/*
 * Starts a timed routine on each enable and stops it on disable, so every enable waits the full
 * interval.
 */
#include "ui/helpers/EnableTrigger.h"

#include "engine/routine/Waits.h"

namespace Lanternfall::UI {

void EnableTrigger::OnEnable() { StartRoutine(TriggerLater(interval)); }

void EnableTrigger::OnDisable() { StopAllRoutines(); }

engine::Routine EnableTrigger::TriggerLater(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  Trigger();
}

}  // namespace Lanternfall::UI
