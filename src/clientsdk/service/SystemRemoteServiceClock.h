#pragma once
#include "clientsdk/service/IRemoteServiceClock.h"

namespace Kestrix::ClientSDK {

// The machine's steady and system clocks.
class SystemRemoteServiceClock : public IRemoteServiceClock {
 public:
  int64_t MonotonicMilliseconds() override;
  int64_t UnixSeconds() override;
};

}  // namespace Kestrix::ClientSDK
