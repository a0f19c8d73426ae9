#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

// Rendered stereo frames on their way from the main-thread mixer to the device's own
// thread. Both sides touch only this queue, under its lock, so the device never
// reads the mixer's state.
class AudioBlockQueue {
 public:
  explicit AudioBlockQueue(int capacityFrames);

  // Main thread: appends frames; answers how many fit (the rest are dropped).
  int Push(const float* samples, int frames);
  // Device thread: fills frames, with silence where the queue ran dry; answers how
  // many came from the queue.
  int Pop(float* out, int frames);

  int queuedFrames() const;
  int capacityFrames() const { return capacity_; }
  int64_t framesPlayed() const { return played_.load(); }
  // Frames of silence the device got because the queue was empty.
  int64_t underrunFrames() const { return underrun_.load(); }

 private:
  mutable std::mutex mutex_;
  std::vector<float> ring_;
  int capacity_;
  int head_ = 0;  // first queued frame
  int size_ = 0;
  std::atomic<int64_t> played_{0};
  std::atomic<int64_t> underrun_{0};
};

}  // namespace engine
