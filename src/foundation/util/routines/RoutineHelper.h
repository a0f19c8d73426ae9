#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Framework::Utils {

// A persistent host for routines of plain objects; callers start and stop
// their routines on it directly.
class RoutineHelper : public engine::Component {
 public:
  // Made again when its object has been destroyed.
  static RoutineHelper* Instance();

 private:
  static engine::Handle<RoutineHelper> instance;
};

}  // namespace Framework::Utils
