#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class CustomWait;
class RoutinePromise;
class RoutineHost;

// The scheduler's record of one started routine: its stack of coroutine frames
// (a routine that co_awaits another routine pushes it) and what the innermost
// frame waits for.
struct RoutineState {
  struct Wait {
    enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, Predicate, Custom, Routine, Child };
    Kind kind = Kind::None;
    int frame = 0;        // the frame in which the wait started
    double seconds = 0;   // ScaledSeconds, RealSeconds
    double since = 0;     // the time the wait started, in its own time base
    std::function<bool()> predicate;
    bool resumeWhen = true;  // Predicate: resume when the predicate answers this
    CustomWait* custom = nullptr;
    std::shared_ptr<CustomWait> keep;  // holds a shared wait object alive
    std::weak_ptr<RoutineState> routine;
  };

  RoutineState() = default;
  RoutineState(const RoutineState&) = delete;
  ~RoutineState() { DestroyFrames(); }

  void DestroyFrames() {
    while (!stack.empty()) {
      std::coroutine_handle<> top = stack.back();
      stack.pop_back();
      top.destroy();
    }
  }

  std::vector<std::coroutine_handle<RoutinePromise>> stack;
  Wait wait;
  RoutineHost* host = nullptr;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

}  // namespace engine
