/*
 * Drives the store plug-in through events and two waiting routines. Init keeps the callbacks and
 * products, starts the plug-in and a routine that asks for the inventory once billing is
 * supported. The inventory answer marks the listed products as verified, ends the set-up and
 * starts delivery of held purchases. Purchase needs a verified product; its outcome comes back
 * later as an event. Successes pass through a routine that waits for billing, set-up and a
 * matching product, while failures are reported at once. The flags for billing support, set-up and
 * a running query are what the routines poll each frame.
 */
#include "platform/purchase/OpenIABManager.h"

#include <exception>

#include "engine/device/Log.h"
#include "foundation/util/routines/RoutineManager.h"
#include "platform/kits/StoreKitStandIn.h"
#include "platform/purchase/GameConstants.h"
#include "platform/purchase/StoreJson.h"

namespace Lanternfall::Platform {

namespace {

using Kit = StoreKitStandIn;

// One [product id, text] pair of the inventory's maps; false for anything else.
bool ReadPair(const engine::json::JsonValue& entry, std::string& id, std::string& text) {
  // The size is tested before At(0) and At(1) are read, so a short list is refused rather than
  // read past its end. The outputs are written only for a valid pair.
  if (!entry.IsArray() || entry.Size() != 2 || !entry.At(0).IsString() || !entry.At(1).IsString()) return false;
  id = entry.At(0).AsString();
  text = entry.At(1).AsString();
  return true;
}

}  // namespace

const char* OpenIABManager::ToString(IAPResult result) {
  switch (result) {
    case IAPResult::Failed:
      return "Failed";
    case IAPResult::Cancelled:
      return "Cancelled";
    case IAPResult::Successful:
      return "Successful";
    case IAPResult::Deffered:
      return "Deffered";
  }
  // Reached only by a value outside the four enumerators, such as one cast from an integer. With
  // no default label in the switch, a compiler can still warn when a new enumerator has no case.
  return "Failed";
}

// Each Add here has its Remove with the same handler in OnDisable. Keep the two lists in step: a
// handler left registered would still be called on a disabled or destroyed component, and one
// missing here would leave its store event unheard.
void OpenIABManager::OnEnable() {
  Kit::billingSupportedEvent().Add(this, &OpenIABManager::billingSupportedEvent);
  Kit::billingNotSupportedEvent().Add(this, &OpenIABManager::billingNotSupportedEvent);
  Kit::queryInventorySucceededEvent().Add(this, &OpenIABManager::queryInventorySucceededEvent);
  Kit::queryInventoryFailedEvent().Add(this, &OpenIABManager::queryInventoryFailedEvent);
  Kit::purchaseSucceededEvent().Add(this, &OpenIABManager::purchaseSucceededEvent);
  Kit::purchaseFailedEvent().Add(this, &OpenIABManager::purchaseFailedEvent);
  Kit::consumePurchaseSucceededEvent().Add(this, &OpenIABManager::consumePurchaseSucceededEvent);
  Kit::consumePurchaseFailedEvent().Add(this, &OpenIABManager::consumePurchaseFailedEvent);
  Kit::transactionRestoredEvent().Add(this, &OpenIABManager::transactionRestoredEvent);
  Kit::restoreSucceededEvent().Add(this, &OpenIABManager::restoreSucceededEvent);
}

void OpenIABManager::OnDisable() {
  Kit::billingSupportedEvent().Remove(this, &OpenIABManager::billingSupportedEvent);
  Kit::billingNotSupportedEvent().Remove(this, &OpenIABManager::billingNotSupportedEvent);
  Kit::queryInventorySucceededEvent().Remove(this, &OpenIABManager::queryInventorySucceededEvent);
  Kit::queryInventoryFailedEvent().Remove(this, &OpenIABManager::queryInventoryFailedEvent);
  Kit::purchaseSucceededEvent().Remove(this, &OpenIABManager::purchaseSucceededEvent);
  Kit::purchaseFailedEvent().Remove(this, &OpenIABManager::purchaseFailedEvent);
  Kit::consumePurchaseSucceededEvent().Remove(this, &OpenIABManager::consumePurchaseSucceededEvent);
  Kit::consumePurchaseFailedEvent().Remove(this, &OpenIABManager::consumePurchaseFailedEvent);
  Kit::transactionRestoredEvent().Remove(this, &OpenIABManager::transactionRestoredEvent);
  Kit::restoreSucceededEvent().Remove(this, &OpenIABManager::restoreSucceededEvent);
}

// Stores the callbacks and products before the plug-in starts, so that an event raised during
// Kit::Init already finds them. The set-up result comes through initCallback, not from this call.
void OpenIABManager::Init(Products products, PurchaseCallback purchaseCallback, InitCallback initCallback) {
  _purchaseCallback = std::move(purchaseCallback);
  _initCallback = std::move(initCallback);
  _products = std::move(products);

  Kit::Options options;
  options.checkInventoryTimeoutMs = 20000;
  options.discoveryTimeoutMs = 10000;
  options.checkInventory = false;
  // The receipt-validation service checks every purchase.
  options.verifyPurchases = false;
  options.storeKeys[Kit::kGooglePlay] = GameConstants::Instance().GoogleStorePublicKey();
  options.storeSearchStrategy = Kit::StoreSearchStrategy::InstallerThenBestFit;

  std::vector<std::string> ids;
  for (const auto& product : _products) {
    // Null products are left out of the ids but stay in _products, which is why the loops over
    // _products test each entry.
    if (product) ids.push_back(product->Id());
  }
  Kit::Init(ids, options);
  // The routine takes the ids by value: it goes on over later frames, when this local list is
  // gone.
  Framework::Utils::RoutineManager::Instance().StartRoutine(Co_QuerryInventory(this, ids));
}

// Waits a frame at a time, first for billing support and then for a running query to end, so that
// only one inventory query is open at once. The handle is tested in each loop condition because
// the component can go away between two frames.
engine::Routine OpenIABManager::Co_QuerryInventory(engine::Handle<OpenIABManager> self,
                                                  std::vector<std::string> productIds) {
  while (self && !self->_isBillingSupported) co_await engine::NextFrame{};
  while (self && self->_queryInventoryInProgress) co_await engine::NextFrame{};
  // Either loop also ends when the component is gone, so the handle needs this last test before
  // the flag is written. The flag is raised before the query, so an answer that arrives during the
  // call can clear it again.
  if (!self) co_return;
  self->_queryInventoryInProgress = true;
  // With no ids the query names no products, instead of passing an empty list.
  if (productIds.empty()) Kit::QueryInventory();
  else Kit::QueryInventory(productIds);
}

// Refusals are reported from inside this call, with neither product nor purchase, so the purchase
// callback can run before Purchase returns. An accepted request returns without a result, and the
// plug-in's events report it.
void OpenIABManager::Purchase(const std::shared_ptr<StoreProduct>& product) {
  // A missing product has no type either.
  if (!product || product->Type().empty()) {
    engine::Log::Error("StoreProduc::type has to be filled.");
    return Report(IAPResult::Failed, nullptr, nullptr, false, false);
  }
  // StoreProduct::Verify sets this flag when the store's inventory lists the product's id, so a
  // purchase asked for before that answer is refused here.
  if (!product->verified) {
    engine::Log::Error("The product " + product->Id() + " is not found on the native store");
    return Report(IAPResult::Failed, nullptr, nullptr, false, false);
  }
  // Set before the plug-in is called, so that a success raised during the call already counts as
  // launched. purchaseSucceededEvent reports successes that come before the first launch as
  // restored ones.
  _purchaseLaunched = true;
  // The types are compared as exact, case-sensitive text. Whatever else is not empty, for example
  // "subscription", takes the subscription path below.
  if (product->Type() == "durable" || product->Type() == "consumable") Kit::PurchaseProduct(product->Id(), "");
  else Kit::PurchaseSubscription(product->Id(), "");
}

void OpenIABManager::FinishTransaction(const std::shared_ptr<StorePurchase>& purchase,
                                       const std::shared_ptr<StoreProduct>& product) {
  // Both are dereferenced for the plug-in call, so a missing one is logged and nothing is
  // finished. No result goes to the purchase callback.
  if (!purchase || !product) {
    engine::Log::Error("FinishTransaction needs a purchase and its product");
    return;
  }
  Kit::FinishTransaction(*purchase, *product);
}

void OpenIABManager::RestoreTransaction() { Kit::RestoreTransactions(); }

void OpenIABManager::SetPromotionOrder(const std::vector<std::string>& productIds) {
  Kit::SetPromotionOrder(productIds);
}

void OpenIABManager::SetPromotionVisibility(const std::string& productId, bool visible) {
  Kit::SetPromotionVisibility(productId, visible);
}

void OpenIABManager::billingSupportedEvent() {
  // Releases the inventory routine and the deliveries that poll this flag. It is not cleared
  // again, so later routines pass that wait at once.
  _isBillingSupported = true;
  engine::Log::Info("billingSupportedEvent");
}

void OpenIABManager::billingNotSupportedEvent(const std::string& error) {
  engine::Log::Info("billingNotSupportedEvent: " + error);
  ReportInitError(error);
}

// Clearing the flag lets a waiting inventory routine send its own query. The failed one is not
// repeated here.
void OpenIABManager::queryInventoryFailedEvent(const std::string& error) {
  _queryInventoryInProgress = false;
  engine::Log::Info("queryInventoryFailedEvent: " + error);
  ReportInitError(error);
}

// The order matters: products are verified before the set-up callback receives them, and held
// purchases come last. An answer without "skuMap" leaves the set-up open, and deliveries started
// from its "purchaseMap" then wait until a later answer completes it.
void OpenIABManager::queryInventorySucceededEvent(const std::string& inventory) {
  // Cleared before parsing, because the early return for an unreadable answer would otherwise
  // leave waiting queries blocked.
  _queryInventoryInProgress = false;
  engine::json::JsonValue tree;
  try {
    tree = StoreJson::ParseObject(inventory, "the store's inventory");
  } catch (const std::exception& error) {
    // Set-up cannot end without the store's products: told like a failed query.
    engine::Log::Error(std::string("queryInventorySucceededEvent: ") + error.what());
    return ReportInitError(error.what());
  }
  if (const engine::json::JsonValue* skuMap = tree.Find("skuMap")) {
    VerifyProducts(*skuMap);
    // The member is emptied before the call, so the callback runs once for a successful set-up,
    // and a new one set from inside it by Init is not wiped afterwards. On the first set-up
    // IsInitialized() is still false while the callback runs.
    if (InitCallback callback = std::exchange(_initCallback, nullptr)) callback(_products, "");
    _isInitialized = true;
  }
  if (const engine::json::JsonValue* purchaseMap = tree.Find("purchaseMap")) DeliverHeldPurchases(*purchaseMap);
}

// Matches the store's entries to the known products by id. A bad entry is logged and skipped
// without stopping the others, and a product without a readable entry keeps its verified flag as
// it was.
void OpenIABManager::VerifyProducts(const engine::json::JsonValue& skuMap) {
  if (!skuMap.IsArray()) {
    engine::Log::Error("queryInventorySucceededEvent: \"skuMap\" is no list");
    return;
  }
  for (const auto& entry : skuMap.Items()) {
    std::string id, details;
    if (!ReadPair(entry, id, details)) {
      engine::Log::Error("queryInventorySucceededEvent: a \"skuMap\" entry is no [id, product] pair");
      continue;
    }
    std::shared_ptr<StoreProduct> storeProduct;
    for (const auto& product : _products) {
      if (!product || product->Id() != id) continue;
      try {
        // Parsed at the first match, so entries for unknown ids cost no parsing, and two products
        // with the same id share one parsed copy.
        if (!storeProduct) storeProduct = std::make_shared<StoreProduct>(details);
      } catch (const std::exception& error) {
        engine::Log::Error("queryInventorySucceededEvent: the store's product " + id + " cannot be read: " +
                           error.what());
        // Another product with this id would fail on the same text, so the search ends for this
        // entry and the next one follows.
        break;
      }
      product->Verify(*storeProduct);
    }
  }
}

// Treats the purchases in the inventory answer as restored ones. Each entry stands alone: an
// unreadable one is logged and the rest are still delivered.
void OpenIABManager::DeliverHeldPurchases(const engine::json::JsonValue& purchaseMap) {
  if (!purchaseMap.IsArray()) {
    engine::Log::Error("queryInventorySucceededEvent: \"purchaseMap\" is no list");
    return;
  }
  for (const auto& entry : purchaseMap.Items()) {
    std::string id, text;
    if (!ReadPair(entry, id, text) || text.find('{') == std::string::npos) {
      engine::Log::Error("queryInventorySucceededEvent: a \"purchaseMap\" entry is no [id, purchase] pair");
      continue;
    }
    std::shared_ptr<StorePurchase> purchase;
    try {
      // Whatever stands before the first brace is dropped: x{"sku":"a"} is parsed as {"sku":"a"}.
      // The check above has made sure that a brace exists, since substr would throw for npos.
      purchase = StorePurchase::FromJson(std::string_view(text).substr(text.find('{')));
    } catch (const std::exception& error) {
      engine::Log::Error("queryInventorySucceededEvent: the held purchase of " + id + " cannot be read: " +
                         error.what());
      continue;
    }
    // The lookup uses the sku inside the purchase, not the id of the pair, which serves only the
    // log.
    if (FindProduct(purchase->sku)) {
      engine::Log::Info("_purchaseCallback (IAPResult.Successful, purchaseRef, purchase, false);");
      StartSuccessDelivery(purchase, true);
    } else {
      engine::Log::Error("purchaseSucceededEvent error: cannot find product" + purchase->sku);
    }
  }
}

void OpenIABManager::purchaseSucceededEvent(std::shared_ptr<StorePurchase> purchase) {
  engine::Log::Info("purchaseSucceededEvent: " + purchase->ToString());
  // A purchase of an unknown sku is not handed to the delivery routine, which would poll for its
  // product every frame until one appeared.
  if (FindProduct(purchase->sku)) StartSuccessDelivery(purchase, !_purchaseLaunched);
  else engine::Log::Error("purchaseSucceededEvent error: cannot find product" + purchase->sku);
}

void OpenIABManager::transactionRestoredEvent(std::shared_ptr<StorePurchase> purchase) {
  engine::Log::Info("transactionRestoredEvent: " + purchase->ToString());
  // The second argument is fixed to true, so a restored transaction is reported as such even after
  // a purchase was launched.
  if (FindProduct(purchase->sku)) StartSuccessDelivery(purchase, true);
  else engine::Log::Error("transactionRestoredEvent error: cannot find product" + purchase->sku);
}

void OpenIABManager::restoreSucceededEvent(const std::string& message) {
  engine::Log::Info("purchaseSucceededEvent: " + message);
}

void OpenIABManager::purchaseFailedEvent(int errorCode, const std::string& message) {
  (void)errorCode;
  engine::Log::Info("purchaseFailedEvent: " + message);
  // Only the message tells a cancelled purchase from a failed one, by an exact match with the
  // plug-in's constant; the error code has no part in it.
  Report(message == StoreKitStandIn::kCancelled ? IAPResult::Cancelled : IAPResult::Failed, nullptr, nullptr, false,
         false);
}

void OpenIABManager::purchaseDefferedEvent(const std::string& message) {
  engine::Log::Info("purchaseDefferedEvent: " + message);
  Report(IAPResult::Deffered, nullptr, nullptr, false, false);
}

void OpenIABManager::consumePurchaseSucceededEvent(std::shared_ptr<StorePurchase> purchase) {
  engine::Log::Info("consumePurchaseSucceededEvent: " + purchase->ToString());
}

void OpenIABManager::consumePurchaseFailedEvent(const std::string& error) {
  engine::Log::Info("consumePurchaseFailedEvent: " + error);
}

// Returns the first product with this id, as the same object that _products holds, so the caller
// sees what Verify has written into it. Null means that no product matches.
std::shared_ptr<StoreProduct> OpenIABManager::FindProduct(const std::string& sku) const {
  for (const auto& product : _products) {
    if (product && product->Id() == sku) return product;
  }
  return nullptr;
}

void OpenIABManager::ReportInitError(const std::string& error) {
  // The callback stays set: a later inventory answer still completes the set-up.
  if (_initCallback) _initCallback({}, error);
}

void OpenIABManager::Report(IAPResult result, std::shared_ptr<StoreProduct> product,
                            std::shared_ptr<StorePurchase> purchase, bool isRestore, bool isPending) {
  // Without a callback the result is dropped, not kept for one that is set later.
  if (_purchaseCallback) _purchaseCallback(result, std::move(product), std::move(purchase), isRestore, isPending);
}

void OpenIABManager::StartSuccessDelivery(std::shared_ptr<StorePurchase> purchase, bool retrieved) {
  Framework::Utils::RoutineManager::Instance().StartRoutine(callPurchaseCallbackSucces(this, std::move(purchase), retrieved));
}

// Delivers one success after three waits: billing support, finished set-up and a product for the
// sku. A purchase that arrives early is therefore held back, not lost, as long as the component
// lives. The routine shares ownership of the purchase through its by-value parameter.
engine::Routine OpenIABManager::callPurchaseCallbackSucces(engine::Handle<OpenIABManager> self,
                                                          std::shared_ptr<StorePurchase> purchase, bool retrieved) {
  if (self && !self->_purchaseCallback) engine::Log::Info("_purchaseCallback is null.");
  while (self && !self->_isBillingSupported) co_await engine::NextFrame{};
  while (self && !self->_isInitialized) co_await engine::NextFrame{};
  // Looked up afresh after the waits, because Init or SetAvailabeProducts may have replaced the
  // list since the event handler's own lookup.
  std::shared_ptr<StoreProduct> product;
  while (self && !(product = self->FindProduct(purchase->sku))) co_await engine::NextFrame{};
  if (!self) co_return;
  // One flag fills both isRestore and isPending, so a restored purchase reaches the callback with
  // both set.
  self->Report(IAPResult::Successful, product, purchase, retrieved, retrieved);
}

}  // namespace Lanternfall::Platform
