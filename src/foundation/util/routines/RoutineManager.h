#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace Framework::Utils {

// Runs routines of plain objects on a persistent host object "RoutineHandler".
class RoutineManager final {
 public:
  // The empty component that only runs routines.
  class RoutineHost : public engine::Component {};

  // Made on first use. A new engine (each test has its own) gets a new host.
  static RoutineManager& Instance();

  engine::RoutineHandle StartRoutine(engine::Routine routine);
  RoutineHost* behaviour() const { return m_behaviour.Get(); }

 private:
  RoutineManager();

  engine::Handle<RoutineHost> m_behaviour;
};

}  // namespace Framework::Utils
