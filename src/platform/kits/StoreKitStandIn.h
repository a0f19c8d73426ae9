#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Lanternfall::Platform {

// Stands in for the store's billing plug-in: there is no store here, so a
// product query answers at once with the error and no product.
class StoreKitStandIn {
 public:
  static constexpr const char* kNoStore = "no store on this device";
  // callback(error, product ids): the error is never empty.
  static void QueryProducts(const std::vector<std::string>& productIds,
                            const std::function<void(const std::string&, const std::vector<std::string>&)>& callback);
};

}  // namespace Lanternfall::Platform
