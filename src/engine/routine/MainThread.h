#pragma once
#include <functional>

namespace engine {

class MainThreadQueue;

// The running engine's main-thread queue, reachable from any thread.
class MainThread {
 public:
  // Runs the task on the main thread in a later frame, once delaySeconds of real
  // time have passed. False, and the task is dropped, when no engine runs.
  static bool Post(std::function<void()> task, double delaySeconds = 0.0);
  static bool IsMainThread();

 private:
  friend class Engine;
  static void Attach(MainThreadQueue* queue);
  static void Detach(MainThreadQueue* queue);
};

}  // namespace engine
