/*
 * Builds the log line of a purchase record by sending each text field through either Plain or
 * Hidden.
 */
#include "foundation/iap/IapOneData.h"

#include "foundation/iap/IapLogText.h"

namespace Kestrix::BaseGame {

std::string IapOneData::ToLogString() const {
  using namespace IapLogText;
  // Written by hand in declaration order: a new field appears only when added here, and the choice
  // between Plain and Hidden decides whether its content reaches the log.
  return "IapOneData{item_type:" + Plain(itemType) + ", order_id:" + Plain(orderId) +
         ", package_name:" + Plain(packageName) + ", sku:" + Plain(sku) +
         ", purchase_time:" + std::to_string(purchaseTime) + ", purchase_state:" + std::to_string(purchaseState) +
         ", developer_payload:" + Plain(developerPayload) + ", token:" + Hidden(token) +
         ", original_json:" + Hidden(originalJson) + ", signature:" + Hidden(signature) +
         ", appstore_name:" + Plain(appstoreName) + ", receipt:" + Hidden(receipt) + "}";
}

}  // namespace Kestrix::BaseGame
