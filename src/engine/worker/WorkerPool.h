#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/worker/WorkerJob.h"

namespace engine {

// A few worker threads for work that must not hold up frames (whole-file
// reads, zip extraction). Jobs start in submission order. Destroying the pool
// finishes the jobs already submitted, then joins its threads.
class WorkerPool {
 public:
  explicit WorkerPool(int threadCount = 2);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  std::shared_ptr<WorkerJob> Submit(std::function<void()> work);
  // Blocks until every job submitted so far has ended. A run on a virtual clock
  // calls it between frames, so background work takes the same frames however
  // fast the machine is.
  void WaitIdle();

  // The process's pool, made on first use.
  static WorkerPool& Shared();

 private:
  struct Task {
    std::function<void()> work;
    std::shared_ptr<WorkerJob> job;
  };
  void Run();

  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Task> queue;
  int running = 0;
  bool stopping = false;
  std::vector<std::thread> threads;
};

}  // namespace engine
