#include "platform/kits/StoreKitStandIn.h"

namespace Lanternfall::Platform {

void StoreKitStandIn::QueryProducts(
    const std::vector<std::string>& productIds,
    const std::function<void(const std::string&, const std::vector<std::string>&)>& callback) {
  (void)productIds;
  if (callback) callback(kNoStore, {});
}

}  // namespace Lanternfall::Platform
