/*
 * Plays a billing store in memory: one State holds the catalogue, the held purchases, the armed
 * failures and a log of calls. SetUpStore has to come before Init for billing to be set up;
 * without it, queries and purchases end in failure events. Outcomes are decided during the call
 * and posted to the main thread through Raise, so callers learn them from the events. A new
 * purchase joins the held list, which inventories and restores read, and FinishTransaction removes
 * it once consumed.
 */
#include "platform/kits/StoreKitStandIn.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/json/JsonValue.h"
#include "engine/routine/MainThread.h"
#include "platform/purchase/StoreJson.h"
#include "platform/purchase/StoreProduct.h"

namespace Lanternfall::Platform {

namespace {

struct State {
  // Init copies this into setUp, so calling SetUpStore after Init changes nothing until Init runs
  // again.
  bool storePresent = false;
  bool setUp = false;
  StoreKitStandIn::Options options;
  std::vector<std::pair<std::string, std::string>> catalogue;  // sku, product JSON
  std::vector<std::shared_ptr<StorePurchase>> held;
  // The three failures are one-shot: the first call to reach the check takes and clears its
  // failure. A call turned away earlier, such as a purchase before set-up, leaves it armed.
  std::optional<std::string> inventoryFailure;
  std::optional<std::pair<int, std::string>> purchaseFailure;
  std::optional<std::string> consumeFailure;
  bool leaveOutSkuMap = false;
  // Grows with each purchase made and does not drop when one is consumed, so order ids and tokens
  // stay distinct until Reset.
  int purchases = 0;
  std::vector<std::string> calls;
};

State& state() {
  static State s;
  return s;
}

std::string Join(const std::vector<std::string>& ids) {
  std::string text;
  for (const auto& id : ids) text += (text.empty() ? "" : ",") + id;
  return text;
}

// The values are copied into the closure, so text built by the caller is still there when the
// event fires, even for events that take references. The event itself is captured by reference,
// which needs an object that outlives the post; the accessors below return function-local statics.
template <class... Args, class... Values>
void Raise(engine::Event<Args...>& event, Values... values) {
  engine::MainThread::Post([&event, values...] { event.Invoke(values...); });
}

// The pointer leads into the catalogue and may dangle once a product is added or the state is
// reset. If a sku was added twice, the first entry is found.
const std::string* CatalogueEntry(const std::string& sku) {
  for (const auto& [id, json] : state().catalogue) {
    if (id == sku) return &json;
  }
  return nullptr;
}

// Makes and holds a purchase with no look at set-up or ownership. Those checks are in Buy, so
// HoldPurchase and DeliverPurchase can hold a sku twice.
std::shared_ptr<StorePurchase> MakePurchase(const std::string& sku, const std::string& payload) {
  State& s = state();
  int n = ++s.purchases;
  auto purchase = std::make_shared<StorePurchase>();
  std::string type;
  // A sku outside the catalogue leaves type empty and so counts as "inapp", as does an itemType
  // other than "subs".
  if (const std::string* json = CatalogueEntry(sku)) type = StoreJson::Text(StoreJson::ParseObject(*json, sku), "itemType");
  purchase->itemType = type == "subs" ? "subs" : "inapp";
  purchase->orderId = "GPA.STANDIN-" + std::to_string(n);
  purchase->packageName = "lanternfall.standin";
  purchase->sku = sku;
  // A fixed base plus 1000 per purchase keeps times repeatable and rising: the second purchase
  // gets 1767225602000.
  purchase->purchaseTime = 1767225600000 + n * 1000;
  purchase->purchaseState = 0;
  purchase->developerPayload = payload;
  purchase->token = "standin-token-" + std::to_string(n);
  engine::json::JsonValue original = engine::json::JsonValue::MakeObject();
  original.Set("orderId", purchase->orderId);
  original.Set("packageName", purchase->packageName);
  original.Set("productId", sku);
  original.Set("purchaseTime", purchase->purchaseTime);
  original.Set("purchaseState", 0);
  original.Set("developerPayload", payload);
  original.Set("purchaseToken", purchase->token);
  purchase->originalJson = original.ToString();
  purchase->signature = "standin-signature-" + std::to_string(n);
  purchase->appstoreName = StoreKitStandIn::kGooglePlay;
  purchase->receipt = purchase->originalJson;
  // The list and the caller share one object, so a change made through the returned pointer also
  // shows in later inventories.
  s.held.push_back(purchase);
  return purchase;
}

// The first check that matches decides: billing not set up (3), an armed failure with its own
// code, a product not in the catalogue (4), a sku already held (7). The operation name goes only
// to the log; the catalogue's itemType decides whether the purchase is a subscription.
void Buy(const char* operation, const std::string& productId, const std::string& payload) {
  State& s = state();
  s.calls.push_back(std::string(operation) + " " + productId);
  if (!s.setUp) return Raise(StoreKitStandIn::purchaseFailedEvent(), 3, std::string("Billing service unavailable"));
  if (s.purchaseFailure) {
    auto [code, message] = *std::exchange(s.purchaseFailure, std::nullopt);
    return Raise(StoreKitStandIn::purchaseFailedEvent(), code, message);
  }
  if (!CatalogueEntry(productId)) return Raise(StoreKitStandIn::purchaseFailedEvent(), 4, std::string("Item unavailable"));
  // A consumable therefore has to go through FinishTransaction before it can be bought again.
  for (const auto& held : s.held) {
    if (held->sku == productId) return Raise(StoreKitStandIn::purchaseFailedEvent(), 7, std::string("Item already owned"));
  }
  Raise(StoreKitStandIn::purchaseSucceededEvent(), MakePurchase(productId, payload));
}

// The text is built from the state at the call, so a purchase made before the event is delivered
// is not in it.
void AnswerInventory(const std::vector<std::string>& productIds) {
  State& s = state();
  if (!s.setUp) return Raise(StoreKitStandIn::queryInventoryFailedEvent(), std::string("Billing is not set up"));
  if (s.inventoryFailure) return Raise(StoreKitStandIn::queryInventoryFailedEvent(), *std::exchange(s.inventoryFailure, std::nullopt));
  engine::json::JsonValue inventory = engine::json::JsonValue::MakeObject();
  // Leaving the map out omits the key itself, whereas an empty catalogue still gives an empty
  // array.
  if (!s.leaveOutSkuMap) {
    engine::json::JsonValue skuMap = engine::json::JsonValue::MakeArray();
    for (const auto& [sku, json] : s.catalogue) {
      // An empty id list means no filter. Ids that match no product are passed over without an
      // error.
      if (!productIds.empty() && std::find(productIds.begin(), productIds.end(), sku) == productIds.end()) continue;
      engine::json::JsonValue entry = engine::json::JsonValue::MakeArray();
      entry.Append(sku);
      entry.Append(json);
      skuMap.Append(std::move(entry));
    }
    inventory.Set("skuMap", std::move(skuMap));
  }
  // Held purchases are listed whatever productIds asks for.
  engine::json::JsonValue purchaseMap = engine::json::JsonValue::MakeArray();
  for (const auto& purchase : s.held) {
    engine::json::JsonValue entry = engine::json::JsonValue::MakeArray();
    entry.Append(purchase->sku);
    // The plug-in's purchase text starts with the item type.
    entry.Append(purchase->itemType + ":" + purchase->ToJson());
    purchaseMap.Append(std::move(entry));
  }
  inventory.Set("purchaseMap", std::move(purchaseMap));
  Raise(StoreKitStandIn::queryInventorySucceededEvent(), inventory.ToString());
}

}  // namespace

void StoreKitStandIn::Init(const std::vector<std::string>& productIds, const Options& options) {
  State& s = state();
  s.calls.push_back("init " + Join(productIds));
  s.options = options;
  s.setUp = s.storePresent;
  if (s.setUp) Raise(billingSupportedEvent());
  else Raise(billingNotSupportedEvent(), std::string(kNoStore));
}

void StoreKitStandIn::QueryInventory(const std::vector<std::string>& productIds) {
  state().calls.push_back("queryInventory " + Join(productIds));
  AnswerInventory(productIds);
}

void StoreKitStandIn::QueryInventory() {
  state().calls.push_back("queryInventory");
  AnswerInventory({});
}

void StoreKitStandIn::PurchaseProduct(const std::string& productId, const std::string& developerPayload) {
  Buy("purchaseProduct", productId, developerPayload);
}

void StoreKitStandIn::PurchaseSubscription(const std::string& productId, const std::string& developerPayload) {
  Buy("purchaseSubscription", productId, developerPayload);
}

void StoreKitStandIn::FinishTransaction(const StorePurchase& purchase, const StoreProduct& product) {
  State& s = state();
  s.calls.push_back("finishTransaction " + purchase.sku);
  // Other product types raise no event and stay held, so they keep appearing in inventories and
  // restores.
  if (product.Type() != "consumable") return;
  if (s.consumeFailure) return Raise(consumePurchaseFailedEvent(), *std::exchange(s.consumeFailure, std::nullopt));
  // Matched by token because two held purchases can share a sku; the argument may thus be a copy
  // of the held one.
  auto it = std::find_if(s.held.begin(), s.held.end(), [&](const auto& p) { return p->token == purchase.token; });
  if (it == s.held.end()) return Raise(consumePurchaseFailedEvent(), std::string("Item not owned"));
  // This second owner keeps the purchase alive for the event after the erase drops the list's
  // pointer.
  std::shared_ptr<StorePurchase> consumed = *it;
  s.held.erase(it);
  Raise(consumePurchaseSucceededEvent(), consumed);
}

void StoreKitStandIn::RestoreTransactions() {
  State& s = state();
  s.calls.push_back("restoreTransactions");
  if (!s.setUp) return;
  // Posts one event per held purchase, oldest first, then the closing success, which is posted
  // even when nothing is held.
  for (const auto& purchase : s.held) Raise(transactionRestoredEvent(), purchase);
  Raise(restoreSucceededEvent(), std::string("Restore transactions succeeded"));
}

void StoreKitStandIn::SetPromotionOrder(const std::vector<std::string>& productIds) {
  state().calls.push_back("setPromotionOrder " + Join(productIds));
}

void StoreKitStandIn::SetPromotionVisibility(const std::string& productId, bool visible) {
  state().calls.push_back("setPromotionVisibility " + productId + (visible ? " true" : " false"));
}

// This event and those below are made on first use and lie outside State, so Reset leaves their
// listeners subscribed.
engine::Event<>& StoreKitStandIn::billingSupportedEvent() {
  static engine::Event<> e;
  return e;
}
engine::Event<const std::string&>& StoreKitStandIn::billingNotSupportedEvent() {
  static engine::Event<const std::string&> e;
  return e;
}
engine::Event<const std::string&>& StoreKitStandIn::queryInventorySucceededEvent() {
  static engine::Event<const std::string&> e;
  return e;
}
engine::Event<const std::string&>& StoreKitStandIn::queryInventoryFailedEvent() {
  static engine::Event<const std::string&> e;
  return e;
}
engine::Event<std::shared_ptr<StorePurchase>>& StoreKitStandIn::purchaseSucceededEvent() {
  static engine::Event<std::shared_ptr<StorePurchase>> e;
  return e;
}
engine::Event<int, const std::string&>& StoreKitStandIn::purchaseFailedEvent() {
  static engine::Event<int, const std::string&> e;
  return e;
}
engine::Event<std::shared_ptr<StorePurchase>>& StoreKitStandIn::consumePurchaseSucceededEvent() {
  static engine::Event<std::shared_ptr<StorePurchase>> e;
  return e;
}
engine::Event<const std::string&>& StoreKitStandIn::consumePurchaseFailedEvent() {
  static engine::Event<const std::string&> e;
  return e;
}
engine::Event<std::shared_ptr<StorePurchase>>& StoreKitStandIn::transactionRestoredEvent() {
  static engine::Event<std::shared_ptr<StorePurchase>> e;
  return e;
}
engine::Event<const std::string&>& StoreKitStandIn::restoreSucceededEvent() {
  static engine::Event<const std::string&> e;
  return e;
}

void StoreKitStandIn::SetUpStore() { state().storePresent = true; }

// An empty sku throws before the catalogue is touched. The product is stored as its original text,
// which inventories pass on as it stands.
void StoreKitStandIn::AddStoreProduct(const std::string& productJson) {
  std::string sku = StoreJson::Text(StoreJson::ParseObject(productJson, "the store's product"), "sku");
  if (sku.empty()) throw std::invalid_argument("a store product needs a \"sku\"");
  state().catalogue.emplace_back(sku, productJson);
}

void StoreKitStandIn::FailNextInventoryQuery(const std::string& error) { state().inventoryFailure = error; }

void StoreKitStandIn::FailNextPurchase(int code, const std::string& message) {
  state().purchaseFailure = std::make_pair(code, message);
}

void StoreKitStandIn::FailNextConsume(const std::string& error) { state().consumeFailure = error; }

void StoreKitStandIn::LeaveOutSkuMap(bool leaveOut) { state().leaveOutSkuMap = leaveOut; }

// Raises no event, so the purchase comes to light through a later query or restore.
std::shared_ptr<StorePurchase> StoreKitStandIn::HoldPurchase(const std::string& sku) { return MakePurchase(sku, ""); }

// Reports success without a Buy call, so it skips set-up, catalogue and ownership checks and
// leaves an armed purchase failure in place.
std::shared_ptr<StorePurchase> StoreKitStandIn::DeliverPurchase(const std::string& sku) {
  std::shared_ptr<StorePurchase> purchase = MakePurchase(sku, "");
  Raise(purchaseSucceededEvent(), purchase);
  return purchase;
}

// The list is a copy and keeps its entries after a later consume, but the purchases in it are the
// shared objects.
std::vector<std::shared_ptr<StorePurchase>> StoreKitStandIn::heldPurchases() { return state().held; }

const std::vector<std::string>& StoreKitStandIn::calls() { return state().calls; }

const StoreKitStandIn::Options& StoreKitStandIn::options() { return state().options; }

// Numbering restarts too, so the next purchase is "standin-token-1" again. Events already posted
// hold their own values and are not withdrawn.
void StoreKitStandIn::Reset() { state() = State(); }

}  // namespace Lanternfall::Platform
