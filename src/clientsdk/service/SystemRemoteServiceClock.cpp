/*
 * Reads the standard library's steady clock for measuring spans and its system clock for calendar
 * time, each cut down to whole units.
 */
#include "clientsdk/service/SystemRemoteServiceClock.h"

#include <chrono>

namespace Kestrix::ClientSDK {

int64_t SystemRemoteServiceClock::MonotonicMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t SystemRemoteServiceClock::UnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace Kestrix::ClientSDK
