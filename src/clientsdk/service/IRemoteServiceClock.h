#pragma once
#include <cstdint>

namespace Kestrix::ClientSDK {

// Time sources of the action worker: a monotonic millisecond count for its
// stopwatch, and the device's UTC clock for the feature clients.
class IRemoteServiceClock {
 public:
  virtual ~IRemoteServiceClock() = default;
  virtual int64_t MonotonicMilliseconds() = 0;
  virtual int64_t UnixSeconds() = 0;
};

}  // namespace Kestrix::ClientSDK
