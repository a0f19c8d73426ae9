/*
 * A ring buffer of frames in which Push writes behind the last queued frame and Pop takes from
 * head_. Positions and sizes count frames and are multiplied by kChannels only to index floats. A
 * block that crosses the end of the ring is copied in two runs.
 */
#include "engine/audio/AudioBlockQueue.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioOutput.h"

namespace engine {

namespace {
constexpr int kChannels = AudioOutput::kChannels;
}

AudioBlockQueue::AudioBlockQueue(int capacityFrames)
    : ring_(static_cast<size_t>(std::max(1, capacityFrames)) * kChannels, 0.0f),
      capacity_(std::max(1, capacityFrames)) {}

int AudioBlockQueue::Push(const float* samples, int frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  const int n = std::clamp(capacity_ - size_, 0, std::max(frames, 0));
  for (int done = 0; done < n;) {
    // With capacity 8, head_ 6 and size_ 1, pushing 3 frames writes one at 7, then two at 0.
    const int tail = (head_ + size_) % capacity_;
    const int run = std::min(n - done, capacity_ - tail);
    std::memcpy(&ring_[static_cast<size_t>(tail) * kChannels], samples + done * kChannels,
                sizeof(float) * run * kChannels);
    size_ += run;
    done += run;
  }
  return n;
}

int AudioBlockQueue::Pop(float* out, int frames) {
  int n;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    n = std::min(size_, std::max(frames, 0));
    for (int done = 0; done < n;) {
      const int run = std::min(n - done, capacity_ - head_);
      std::memcpy(out + done * kChannels, &ring_[static_cast<size_t>(head_) * kChannels],
                  sizeof(float) * run * kChannels);
      head_ = (head_ + run) % capacity_;
      size_ -= run;
      done += run;
    }
  }
  // Runs after the lock is released, as it touches only the caller's buffer and atomic counters.
  if (frames > n) {
    std::memset(out + n * kChannels, 0, sizeof(float) * (frames - n) * kChannels);
    underrun_ += frames - n;
  }
  played_ += n;
  return n;
}

int AudioBlockQueue::queuedFrames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return size_;
}

}  // namespace engine
