#include "engine/worker/WorkerPool.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

WorkerPool::WorkerPool(int threadCount) {
  for (int i = 0; i < std::max(1, threadCount); ++i) threads.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  for (auto& thread : threads) thread.join();
}

std::shared_ptr<WorkerJob> WorkerPool::Submit(std::function<void()> work) {
  auto job = std::make_shared<WorkerJob>();
  {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_back({std::move(work), job});
  }
  wake.notify_one();
  return job;
}

void WorkerPool::Run() {
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> lock(mutex);
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      if (queue.empty()) {
        // Jobs may have called SDL (picture decoding), which keeps its error
        // text per thread and frees it only for its own threads.
        SDL_TLSCleanup();
        return;
      }
      task = std::move(queue.front());
      queue.pop_front();
      ++running;
    }
    try {
      if (task.work) task.work();
    } catch (...) {
      task.job->error_ = std::current_exception();
    }
    task.work = nullptr;  // what the job held is released before it reads as done
    task.job->done_.store(true, std::memory_order_release);
    task.job->done_.notify_all();
    {
      std::lock_guard<std::mutex> lock(mutex);
      --running;
    }
    idle.notify_all();
  }
}

void WorkerPool::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex);
  idle.wait(lock, [this] { return queue.empty() && running == 0; });
}

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool;
  return pool;
}

}  // namespace engine
