#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Lanternfall::Platform {

// A purchase as the store's billing plug-in reports it. The purchase flow
// copies it field by field into the redeem's purchase data.
struct StorePurchase {
  std::string itemType;  // "inapp" or "subs"
  std::string orderId;
  std::string packageName;
  std::string sku;
  int64_t purchaseTime = 0;  // milliseconds since 1970
  int32_t purchaseState = 0;
  std::string developerPayload;
  std::string token;
  std::string originalJson;  // the store's signed purchase JSON
  std::string signature;
  std::string appstoreName;
  std::string receipt;

  // The plug-in's JSON form of the record. FromJson throws std::runtime_error
  // for a text that is no JSON object or whose numbers are no integers.
  std::string ToJson() const;
  static std::shared_ptr<StorePurchase> FromJson(std::string_view text);

  // For log lines. The token, the signed JSON (which repeats the token), the
  // signature and the receipt prove the purchase: only their length is shown.
  std::string ToString() const;
};

}  // namespace Lanternfall::Platform
