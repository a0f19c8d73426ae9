#include "platform/kits/DeepLinkKitStandIn.h"

namespace Lanternfall::Platform {

void DeepLinkKitStandIn::GetMobId(const std::string& sceneName, const std::string& uid,
                                  const std::function<void(const std::string&, const std::string&)>& callback) {
  (void)sceneName;
  (void)uid;
  if (callback) callback("", kNoKit);
}

}  // namespace Lanternfall::Platform
