#pragma once
#include <functional>

namespace Kestrix::ClientSDK {

// Warns once per request when a transfer stays below WarnSpeed bytes per
// second for WarnContinueSeconds measured seconds in a row.
class SlowSpeedDetectorParams {
 public:
  using WarnSlowSpeedHandle = std::function<void(int continuesSeconds)>;

  int WarnContinueSeconds = 0;
  float WarnSpeed = 0.0f;
  WarnSlowSpeedHandle SlowSpeedCallBack;
};

}  // namespace Kestrix::ClientSDK
