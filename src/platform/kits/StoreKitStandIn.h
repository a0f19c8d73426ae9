#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "platform/kits/StorePurchase.h"

namespace Lanternfall::Platform {

class StoreProduct;

// Stands in for the store's billing plug-in. Its store holds a catalogue of
// product details and the purchases not consumed yet; a test fills the one
// and switches failures on. Every answer comes as one of the events below,
// on the main thread in a later frame, as the plug-in's do. Without a store
// set up (the default) billing is not supported.
class StoreKitStandIn {
 public:
  static constexpr const char* kNoStore = "no store on this device";
  static constexpr const char* kGooglePlay = "com.google.play";
  static constexpr const char* kCancelled = "Transaction cancelled";

  enum class StoreSearchStrategy { Installer, BestFit, InstallerThenBestFit };
  struct Options {
    int checkInventoryTimeoutMs = 0;
    int discoveryTimeoutMs = 0;
    bool checkInventory = true;
    // The plug-in's own check of a purchase's signature against the store key.
    bool verifyPurchases = true;
    // Store name -> the app's public key at that store.
    std::map<std::string, std::string> storeKeys;
    StoreSearchStrategy storeSearchStrategy = StoreSearchStrategy::BestFit;
  };

  // The plug-in's operations.
  static void Init(const std::vector<std::string>& productIds, const Options& options);
  static void QueryInventory(const std::vector<std::string>& productIds);
  static void QueryInventory();  // of every product
  static void PurchaseProduct(const std::string& productId, const std::string& developerPayload);
  static void PurchaseSubscription(const std::string& productId, const std::string& developerPayload);
  // Consumes the purchase when the product's type is "consumable"; nothing otherwise.
  static void FinishTransaction(const StorePurchase& purchase, const StoreProduct& product);
  static void RestoreTransactions();
  static void SetPromotionOrder(const std::vector<std::string>& productIds);
  static void SetPromotionVisibility(const std::string& productId, bool visible);

  // The plug-in's events.
  static engine::Event<>& billingSupportedEvent();
  static engine::Event<const std::string&>& billingNotSupportedEvent();
  // The inventory JSON: {"skuMap": [[id, product JSON], ...], "purchaseMap": [[id, purchase text], ...]}.
  static engine::Event<const std::string&>& queryInventorySucceededEvent();
  static engine::Event<const std::string&>& queryInventoryFailedEvent();
  static engine::Event<std::shared_ptr<StorePurchase>>& purchaseSucceededEvent();
  static engine::Event<int, const std::string&>& purchaseFailedEvent();
  static engine::Event<std::shared_ptr<StorePurchase>>& consumePurchaseSucceededEvent();
  static engine::Event<const std::string&>& consumePurchaseFailedEvent();
  static engine::Event<std::shared_ptr<StorePurchase>>& transactionRestoredEvent();
  static engine::Event<const std::string&>& restoreSucceededEvent();

  // The store's side, for tests.
  // A store on the device: billing is supported from the next Init on.
  static void SetUpStore();
  // The store's product JSON of a product it sells (its "sku" is the key).
  static void AddStoreProduct(const std::string& productJson);
  // The next inventory query, purchase or consumption fails with this.
  static void FailNextInventoryQuery(const std::string& error);
  static void FailNextPurchase(int code, const std::string& message);
  static void FailNextConsume(const std::string& error);
  // Inventory answers leave out "skuMap".
  static void LeaveOutSkuMap(bool leaveOut);
  // A purchase of the sku made earlier and not consumed: the store holds it.
  static std::shared_ptr<StorePurchase> HoldPurchase(const std::string& sku);
  // The store reports a purchase the app did not launch (bought elsewhere, or
  // a pending payment that went through); the store holds it too.
  static std::shared_ptr<StorePurchase> DeliverPurchase(const std::string& sku);
  static std::vector<std::shared_ptr<StorePurchase>> heldPurchases();
  // Every operation that reached the store, in order ("purchaseProduct gold", ...).
  static const std::vector<std::string>& calls();
  static const Options& options();
  static void Reset();
};

}  // namespace Lanternfall::Platform
