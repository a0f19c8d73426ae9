#pragma once
#include <chrono>
#include <future>
#include <stdexcept>

#include "engine/routine/Routine.h"

namespace Framework::Utils {

// Routines that wait for background work held in a future.
class TaskExtensions {
 public:
  // Checks the task at every step, the first one inside the start: not done
  // yet waits for the next frame; done ends the routine, throwing the task's
  // exception inside it when the task failed. A task abandoned without a
  // result (its promise broken) counts as cancelled and ends the routine like
  // a success. A deferred task is run at its first check.
  template <class T>
  static engine::Routine AsRoutine(std::shared_future<T> task) {
    if (!task.valid()) throw std::invalid_argument("AsRoutine: the task has no shared state");
    while (task.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) co_await engine::NextFrame{};
    try {
      task.get();
    } catch (const std::future_error& error) {
      if (error.code() != std::future_errc::broken_promise) throw;
    }
  }
  template <class T>
  static engine::Routine AsRoutine(std::future<T> task) {
    return AsRoutine(task.share());
  }
};

}  // namespace Framework::Utils
