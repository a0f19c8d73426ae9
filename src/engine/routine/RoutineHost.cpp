/*
 * Forwards a host's start and stop requests to the current engine's scheduler, with the host's
 * address as the owner key; stopping does nothing when there is no engine.
 */
#include "engine/routine/RoutineHost.h"

#include "engine/core/Engine.h"
#include "engine/device/Log.h"

namespace engine {

RoutineHost::~RoutineHost() {
  if (Engine* engine = Engine::TryCurrent()) engine->routines().StopAll(this);
}

RoutineHandle RoutineHost::StartRoutine(Routine routine) {
  if (!routine.valid()) return {};
  if (!CanRunRoutines()) {
    Log::Warning("Routine couldn't be started because the game object '" + RoutineOwnerName() +
                 "' is inactive!");
    return {};
  }
  return Engine::Current().routines().Start(std::move(routine), this);
}

void RoutineHost::StopRoutine(const RoutineHandle& routine) {
  auto state = routine.state().lock();
  // An expired handle or one of another host is ignored, so a host cannot end routines it did not
  // start.
  if (!state || state->host != this) return;
  if (Engine* engine = Engine::TryCurrent()) engine->routines().Stop(*state);
}

void RoutineHost::StopAllRoutines() {
  if (Engine* engine = Engine::TryCurrent()) engine->routines().StopAll(this);
}

}  // namespace engine
