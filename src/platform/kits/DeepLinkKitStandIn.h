#pragma once
#include <functional>
#include <string>

namespace Lanternfall::Platform {

// Stands in for the deep-link kit: a link-id request answers at once with an
// error, so no share link exists, and no link ever opens the app.
class DeepLinkKitStandIn {
 public:
  static constexpr const char* kNoKit = "no deep-link kit on this device";
  // callback(link id, error): the link id is empty and the error is not.
  static void GetMobId(const std::string& sceneName, const std::string& uid,
                       const std::function<void(const std::string&, const std::string&)>& callback);
};

}  // namespace Lanternfall::Platform
