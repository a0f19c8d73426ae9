#pragma once
#include <exception>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineState.h"

namespace engine {

class RoutineHost;

// Runs the started routines of an engine, once per frame, in the order they
// were started. A routine resumes at the earliest in the frame after the one in
// which it began to wait. An exception that escapes a routine ends it and is
// logged as an exception.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;

  RoutineHandle Start(Routine routine, RoutineHost* host);
  void Stop(RoutineState& state);
  void StopAll(const RoutineHost* host);
  void RunFrame();
  // Destroys every routine without running it further.
  void Clear();

 private:
  void Step(const std::shared_ptr<RoutineState>& state);
  bool Ready(RoutineState& state);
  void Fail(RoutineState& state, std::exception_ptr error);
  void WakeWaitersOf(const RoutineState* ended);

  std::vector<std::shared_ptr<RoutineState>> states_;
};

}  // namespace engine
