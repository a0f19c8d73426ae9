#pragma once
#include <memory>

#include "engine/routine/RoutineState.h"

namespace engine {

// Names a started routine, to stop it or co_await its end. It does not keep the
// routine alive.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}

  bool IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
  }
  const std::weak_ptr<RoutineState>& state() const { return state_; }

  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
    return !a.state_.owner_before(b.state_) && !b.state_.owner_before(a.state_);
  }

 private:
  std::weak_ptr<RoutineState> state_;
};

}  // namespace engine
