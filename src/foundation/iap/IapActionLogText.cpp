// Log texts of the purchase actions: their records show only what identifies the purchase.
#include "foundation/iap/IapLogText.h"
#include "foundation/iap/IapRedeemAction.h"
#include "foundation/iap/IapRedeemAppleAction.h"
#include "foundation/iap/IapSubscribeAction.h"

namespace Kestrix::BaseGame {

namespace {

// A missing record prints as "null"; otherwise the record's own text is used, which hides the
// token, JSON, signature and receipt.
std::string OneDataText(const std::shared_ptr<IapOneData>& d) { return d ? d->ToLogString() : "null"; }
std::string ReceiptText(const std::shared_ptr<IapTessaroReceipt>& r) { return r ? r->ToLogString() : "null"; }
// Shows just the title and the formatted price. A missing product gives a bare "null", while a
// product without a title gives "title:null" inside the braces.
std::string ProductText(const std::shared_ptr<IapStoreProduct>& p) {
  return p ? "IapStoreProduct{title:" + IapLogText::Plain(p->title) + ", price:" + IapLogText::Plain(p->formattedPrice) +
                 "}"
           : "null";
}

}  // namespace

// The labels are the parameter names of the action's declaration, so a log line can be matched
// with the wire data.
std::string IapRedeemAction::ToLogString() const {
  return "IapRedeemAction{one_data:" + OneDataText(OneData) + ", tessaro_receipt:" + ReceiptText(TessaroReceipt) +
         ", store_product:" + ProductText(StoreProduct) + "}";
}

std::string IapRedeemAppleAction::ToLogString() const {
  return "IapRedeemAppleAction{one_data:" + OneDataText(OneData) + ", store_product:" + ProductText(StoreProduct) +
         "}";
}

// The four request values are written in full through Plain. A parameter added here that proves a
// purchase has to go through Hidden instead.
std::string IapSubscribeAction::ToLogString() const {
  return "IapSubscribeAction{one_data:" + OneDataText(OneData) + ", tessaro_receipt:" + ReceiptText(TessaroReceipt) +
         ", store_product:" + ProductText(StoreProduct) + ", request_store:" + IapLogText::Plain(Store) +
         ", request_device_id:" + IapLogText::Plain(DeviceId) + ", request_price:" + IapLogText::Plain(Price) +
         ", request_generation:" + IapLogText::Plain(Generation) + "}";
}

}  // namespace Kestrix::BaseGame
