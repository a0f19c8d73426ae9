/*
 * Turns a purchase record into flat JSON and back, and into a log line. ToJson and FromJson use
 * the same twelve keys, so a key renamed in one has to be renamed in the other, or the field is
 * lost on the way back.
 */
#include "platform/kits/StorePurchase.h"

#include <stdexcept>

#include "engine/text/NumberText.h"
#include "foundation/iap/IapLogText.h"
#include "platform/purchase/StoreJson.h"

namespace Lanternfall::Platform {

// Unlike ToString, this writes the token, signature and receipt in full, so the result does not
// belong in a log.
std::string StorePurchase::ToJson() const {
  engine::json::JsonValue tree = engine::json::JsonValue::MakeObject();
  tree.Set("itemType", itemType);
  tree.Set("orderId", orderId);
  tree.Set("packageName", packageName);
  tree.Set("sku", sku);
  tree.Set("purchaseTime", purchaseTime);
  tree.Set("purchaseState", purchaseState);
  tree.Set("developerPayload", developerPayload);
  tree.Set("token", token);
  tree.Set("originalJson", originalJson);
  tree.Set("signature", signature);
  tree.Set("appstoreName", appstoreName);
  tree.Set("receipt", receipt);
  return tree.ToString();
}

std::shared_ptr<StorePurchase> StorePurchase::FromJson(std::string_view text) {
  engine::json::JsonValue tree = StoreJson::ParseObject(text, "the purchase");
  auto purchase = std::make_shared<StorePurchase>();
  purchase->itemType = StoreJson::Text(tree, "itemType");
  purchase->orderId = StoreJson::Text(tree, "orderId");
  purchase->packageName = StoreJson::Text(tree, "packageName");
  purchase->sku = StoreJson::Text(tree, "sku");
  std::string time = StoreJson::Text(tree, "purchaseTime");
  std::string state = StoreJson::Text(tree, "purchaseState");
  // Empty text counts as 0, the field's default; other text has to parse, so "abc" leaves an empty
  // optional for the checks below. The time needs 64 bits, because milliseconds since 1970 have
  // long outgrown 32.
  auto timeValue = time.empty() ? std::optional<int64_t>(0) : engine::text::ParseInt64(time);
  auto stateValue = state.empty() ? std::optional<int32_t>(0) : engine::text::ParseInt32(state);
  // Both checks have to come before the values are dereferenced. A throw also drops the
  // half-filled record, so the caller never gets one.
  if (!timeValue) throw std::runtime_error("the purchase's \"purchaseTime\" is no integer: " + time);
  if (!stateValue) throw std::runtime_error("the purchase's \"purchaseState\" is no integer: " + state);
  purchase->purchaseTime = *timeValue;
  purchase->purchaseState = *stateValue;
  purchase->developerPayload = StoreJson::Text(tree, "developerPayload");
  purchase->token = StoreJson::Text(tree, "token");
  purchase->originalJson = StoreJson::Text(tree, "originalJson");
  purchase->signature = StoreJson::Text(tree, "signature");
  purchase->appstoreName = StoreJson::Text(tree, "appstoreName");
  purchase->receipt = StoreJson::Text(tree, "receipt");
  return purchase;
}

// A new field that proves the purchase has to pass through Hidden here as well.
std::string StorePurchase::ToString() const {
  using Kestrix::BaseGame::IapLogText::Hidden;
  return "StorePurchase{itemType:" + itemType + ", orderId:" + orderId + ", packageName:" + packageName +
         ", sku:" + sku + ", purchaseTime:" + std::to_string(purchaseTime) +
         ", purchaseState:" + std::to_string(purchaseState) + ", developerPayload:" + developerPayload +
         ", token:" + Hidden(token) + ", originalJson:" + Hidden(originalJson) +
         ", signature:" + Hidden(signature) + ", appstoreName:" + appstoreName + ", receipt:" + Hidden(receipt) + "}";
}

}  // namespace Lanternfall::Platform
