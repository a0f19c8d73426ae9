/*
 * Collects tasks from any thread under a mutex, each with a due time, and runs those that are due
 * when RunDue is called.
 */
#include "engine/routine/MainThreadQueue.h"

#include <exception>
#include <utility>

#include "engine/device/Log.h"

namespace engine {

namespace {
// Due times and frame times are sums of floating-point steps.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void MainThreadQueue::Post(std::function<void()> task, double delaySeconds) {
  if (!task) return;
  // A negative delay counts as none; at time 10 a delay of 0.5 is due at 10.5.
  double due = now_.load() + (delaySeconds > 0 ? delaySeconds : 0.0);
  std::lock_guard<std::mutex> lock(mutex_);
  items_.push_back({due, std::move(task)});
}

void MainThreadQueue::RunDue() {
  std::vector<Item> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    double now = now_.load() + kTimeSlack;
    std::vector<Item> later;
    for (Item& item : items_) {
      (item.due <= now ? due : later).push_back(std::move(item));
    }
    items_ = std::move(later);
  }
  // The lock is released by now, so a task may post again without deadlock; its new item waits for
  // the next RunDue.
  for (Item& item : due) {
    try {
      item.task();
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "posted main-thread task");
    } catch (...) {
      Log::Exception("unknown exception", "posted main-thread task");
    }
  }
}

void MainThreadQueue::Clear() {
  // Declared before the lock, so the dropped tasks are destroyed after the mutex is released.
  std::vector<Item> items;
  std::lock_guard<std::mutex> lock(mutex_);
  items.swap(items_);
}

size_t MainThreadQueue::size() {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}

}  // namespace engine
