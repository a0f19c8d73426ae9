#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Tasks posted from any thread, run on the main thread in a frame once their
// delay (in real time) has passed, in the order they were posted. A task posted
// during a frame runs in a later frame.
class MainThreadQueue {
 public:
  void Post(std::function<void()> task, double delaySeconds);
  // The real time of the current frame; due times are counted from it.
  void SetNow(double realSeconds) { now_.store(realSeconds); }
  // Runs the due tasks; an exception from a task is logged and the others still run.
  void RunDue();
  void Clear();
  size_t size();

 private:
  struct Item {
    double due;
    std::function<void()> task;
  };
  std::mutex mutex_;
  std::vector<Item> items_;
  std::atomic<double> now_{0.0};
};

}  // namespace engine
