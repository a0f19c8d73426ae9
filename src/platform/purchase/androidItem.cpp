/*
 * Joins the purchase's fields into one line of label:value pairs; values are not escaped, so the
 * text cannot be reliably split back into fields.
 */
#include "platform/purchase/androidItem.h"

namespace Lanternfall::Platform {

std::string androidItem::ToString() const {
  return "itemType:" + itemType + " orderId:" + orderId + " packageName:" + packageName + " sku:" + sku +
         " purchaseTime:" + std::to_string(purchaseTime) + " purchaseState:" + std::to_string(purchaseState) +
         " developerPayload:" + developerPayload + " token:" + token + " originalJson:" + originalJson +
         " signature:" + signature;
}

}  // namespace Lanternfall::Platform
