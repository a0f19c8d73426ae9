#pragma once
// Holds the frames of a virtual clock while a loopback peer works on an answer.
#include <chrono>
#include <cstddef>
#include <optional>
#include <thread>

#include "engine/net/CurlHttpClient.h"

namespace engine::test {

// A virtual clock runs far ahead of the real time a loopback server takes to
// answer: on a loaded machine half a second of its work is minutes of virtual
// frames, enough for the client's own time-outs to give the request up. So a
// frame with a request in flight waits, in real time, until one answer is in;
// the next frame then sees it, as it does on an idle machine. A peer silent
// for longer than the limit is waited for no more until an answer comes in or
// another request goes, and the virtual time-outs run out as they would.
class LoopbackAnswerWait {
 public:
  explicit LoopbackAnswerWait(std::chrono::milliseconds limit = std::chrono::seconds(30)) : limit(limit) {}

  // After a frame's tick. Off: a short wait for the sockets only, for tests
  // whose server is slower than the client's time-out on purpose.
  void AfterTick(net::CurlHttpClient& curl) {
    const size_t pending = curl.PendingCount();
    // Any answer in, or request sent, since the last frame ends a silence.
    if (pending != lastPending) silentSince.reset();
    lastPending = pending;
    if (pending == 0) return;
    if (!enabled) {
      curl.Wait(2);
      return;
    }
    auto now = std::chrono::steady_clock::now();
    if (!silentSince) silentSince = now;
    while (now - *silentSince < limit) {
      curl.Wait(5);
      // Delivered now rather than first thing in the next frame: the
      // completions only mark their requests done for the frame's routines.
      curl.Poll();
      if (curl.PendingCount() < pending) {
        silentSince.reset();
        lastPending = curl.PendingCount();
        return;
      }
      now = std::chrono::steady_clock::now();
    }
    curl.Wait(2);
  }

  bool enabled = true;
  std::chrono::milliseconds limit;

 private:
  // Since when requests have been in flight with no answer coming in.
  std::optional<std::chrono::steady_clock::time_point> silentSince;
  size_t lastPending = 0;
};

}  // namespace engine::test
