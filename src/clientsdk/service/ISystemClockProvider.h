#pragma once

namespace Kestrix::ClientSDK {

// Seconds of a monotonic local clock; the server clock advances by it.
class ISystemClockProvider {
 public:
  virtual ~ISystemClockProvider() = default;
  virtual float GetSecondsPassed() = 0;
};

}  // namespace Kestrix::ClientSDK
