#pragma once
#include <cstdint>
#include <string>

namespace Lanternfall::Platform {

// A plain record of an Android purchase.
struct androidItem {
  std::string itemType;
  std::string orderId;
  std::string packageName;
  std::string sku;
  int64_t purchaseTime = 0;
  int32_t purchaseState = 0;
  std::string developerPayload;
  std::string token;
  std::string originalJson;
  std::string signature;
  bool tessaroValidated = false;

  // Every field but the flag, as "itemType:... orderId:... ...".
  std::string ToString() const;
};

}  // namespace Lanternfall::Platform
