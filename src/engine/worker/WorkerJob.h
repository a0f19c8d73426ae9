#pragma once
#include <atomic>
#include <exception>

#include "engine/routine/CustomWait.h"

namespace engine {

// A job submitted to a WorkerPool. The main thread polls isDone (a routine may
// co_await the job itself); once it is done, error tells what the job threw,
// carried back instead of thrown across threads.
class WorkerJob : public CustomWait {
 public:
  // Everything the job wrote is visible once this answers true.
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // Blocks the calling thread until the job has ended (never from the job itself).
  void Wait() const { done_.wait(false, std::memory_order_acquire); }
  // Null while running or when the job ended normally.
  std::exception_ptr error() const { return isDone() ? error_ : nullptr; }
  bool keepWaiting() override { return !isDone(); }

 private:
  friend class WorkerPool;
  std::atomic<bool> done_{false};
  std::exception_ptr error_;
};

}  // namespace engine
