#pragma once
#include <string>

namespace Lanternfall::Platform {

// Stands in for the rewarded-video kit: it keeps the user id and the app key
// it is given and never has a video to show.
class AdvertKitStandIn {
 public:
  static void SetUserId(const std::string& userId);
  static void Init(const std::string& appKey);
  static bool IsRewardedVideoAvailable() { return false; }
  static const std::string& userId();
  static bool initialized();
  static void Reset();
};

}  // namespace Lanternfall::Platform
