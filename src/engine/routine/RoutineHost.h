#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

// Owns routines: they end when the host stops them or is destroyed. A component
// is a host (its routines also end when its object is deactivated); a plain
// object can be one too, as a base or a member. A routine that destroys its own
// host at once ends at its next wait and must not touch the host in between.
class RoutineHost {
 public:
  RoutineHost() = default;
  // A copy owns no routines.
  RoutineHost(const RoutineHost&) {}
  RoutineHost& operator=(const RoutineHost&) = delete;
  virtual ~RoutineHost();

  // Runs the routine's first step inside this call. An empty handle when the host
  // cannot run routines now (logged).
  RoutineHandle StartRoutine(Routine routine);
  // Only routines of this host; the routine's frames are destroyed at once (or
  // at the end of its current step, when it stops itself). Its targets stay as they are.
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

 private:
  friend class RoutineScheduler;
  virtual bool CanRunRoutines() const { return true; }
  // Names the host in log lines.
  virtual std::string RoutineOwnerName() const { return "RoutineHost"; }
};

}  // namespace engine
