// Record declarations of purchases and subscriptions (wire names and member order).
#include "foundation/iap/IapGetNewSubscriptionTransactionResponse.h"
#include "foundation/iap/IapOneData.h"
#include "foundation/iap/IapStoreProduct.h"
#include "foundation/iap/IapSubscription.h"
#include "foundation/iap/IapSubscriptionData.h"
#include "foundation/iap/IapSubscriptionTransaction.h"
#include "foundation/iap/IapSubscriptionTransactionUpdate.h"
#include "foundation/iap/IapTessaroReceipt.h"
#include "foundation/iap/IapTessaroRenewStatus.h"
#include "foundation/records/SerializableDataRegistration.h"

using Kestrix::BaseGame::SerializableDataClassAttribute;

// The twelve fields here are the ones ToLogString prints, under the same names; keep both lists in
// step.
KX_RECORD(Kestrix::BaseGame::IapOneData) {
  c.Attribute(SerializableDataClassAttribute("IapOneData"));
  KX_FIELD("item_type", itemType);
  KX_FIELD("order_id", orderId);
  KX_FIELD("package_name", packageName);
  KX_FIELD("sku", sku);
  KX_FIELD("purchase_time", purchaseTime);
  KX_FIELD("purchase_state", purchaseState);
  KX_FIELD("developer_payload", developerPayload);
  KX_FIELD("token", token);
  KX_FIELD("original_json", originalJson);
  KX_FIELD("signature", signature);
  KX_FIELD("appstore_name", appstoreName);
  KX_FIELD("receipt", receipt);
}

// Binds camel-case members to snake-case wire names, for example purchaseData to "purchase_data".
KX_RECORD(Kestrix::BaseGame::IapTessaroReceipt) {
  c.Attribute(SerializableDataClassAttribute("IapTessaroReceipt"));
  KX_FIELD("id", id);
  KX_FIELD("purchase_data", purchaseData);
  KX_FIELD("quantity", quantity);
  KX_FIELD("transaction_id", transactionId);
  KX_FIELD("vantorel_transaction_id", vantorelTransactionId);
  KX_FIELD("renewal_data", renewalData);
}

// A record with a single field, the status text or value itself.
KX_RECORD(Kestrix::BaseGame::IapTessaroRenewStatus) {
  c.Attribute(SerializableDataClassAttribute("IapTessaroRenewStatus"));
  KX_FIELD("status", status);
}

// The wire names here mix styles, so they can't be derived from the members by one rule:
// currencyIso becomes "currency_iso".
KX_RECORD(Kestrix::BaseGame::IapStoreProduct) {
  c.Attribute(SerializableDataClassAttribute("IapStoreProduct"));
  KX_FIELD("itemtype", itemtype);
  KX_FIELD("title", title);
  KX_FIELD("tier", tier);
  KX_FIELD("currency_iso", currencyIso);
  KX_FIELD("price", price);
  KX_FIELD("description", description);
  KX_FIELD("json", json);
  // Stays in camel case on the wire, unlike "currency_iso" above; changing it to snake case would
  // break the match with existing data.
  KX_FIELD("formattedPrice", formattedPrice);
}

// Each element of the list is an IapSubscriptionTransactionUpdate, declared next.
KX_RECORD(Kestrix::BaseGame::IapGetNewSubscriptionTransactionResponse) {
  c.Attribute(SerializableDataClassAttribute("IapGetNewSubscriptionTransactionResponse"));
  KX_FIELD("transactions", Transactions);
}

// The registered class name is "IapNewSubscriptionTransaction", not the C++ type name. Code that
// looks the record up by name has to use the registered one.
KX_RECORD(Kestrix::BaseGame::IapSubscriptionTransactionUpdate) {
  c.Attribute(SerializableDataClassAttribute("IapNewSubscriptionTransaction"));
  KX_FIELD("rev", Revision);
  KX_FIELD("bundle_id", BundleId);
  KX_FIELD("transaction", Transaction);
}

// Names GameData as its base because this record is a piece of player data, while the records
// nested in it have no declared base.
KX_RECORD(Kestrix::BaseGame::IapSubscriptionData) {
  c.Base<Kestrix::BaseGame::GameData>();
  c.Attribute(SerializableDataClassAttribute("IapSubscriptionData"));
  KX_FIELD("rev", Revision);
  KX_FIELD("subscriptions", Subscriptions);
  // FixVersion is stored under the short name "verf"; data already saved depends on that spelling.
  KX_FIELD("verf", FixVersion);
}

// Nests the transactions inside their bundle, giving the stored shape subscriptions, then bundle,
// then transactions.
KX_RECORD(Kestrix::BaseGame::IapSubscription) {
  c.Attribute(SerializableDataClassAttribute("IapSubscription"));
  KX_FIELD("bundle_id", BundleId);
  KX_FIELD("transactions", Transactions);
}

// AssignTransaction in IapSubscriptionData.cpp copies exactly these nine fields by hand. A field
// added here must be added there too, or a stored transaction never receives it from an update.
KX_RECORD(Kestrix::BaseGame::IapSubscriptionTransaction) {
  c.Attribute(SerializableDataClassAttribute("IapSubscriptionTransaction"));
  KX_FIELD("status", Status);
  // The wire name is "auto_newing", which differs from the member by more than case; it has to
  // stay as it is to read existing data.
  KX_FIELD("auto_newing", AutoRenewing);
  KX_FIELD("store", Store);
  KX_FIELD("transaction_id", TransactionId);
  KX_FIELD("create_time", CreateTime);
  KX_FIELD("purchase_time", PurchaseTime);
  KX_FIELD("expires_time", ExpiresTime);
  KX_FIELD("validate_time", ValidateTime);
  KX_FIELD("validated_time", ValidatedTime);
}
