#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/json/JsonValue.h"
#include "engine/routine/Routine.h"
#include "platform/kits/StorePurchase.h"
#include "platform/purchase/StoreProduct.h"

namespace Lanternfall::Platform {

// The game's side of the store's billing plug-in: it sets the plug-in up with
// the products the receipt-validation service lists, has the store confirm
// them, launches purchases and reports every store result through one
// callback, purchases the store still holds included (as restored ones), and
// consumes purchases when asked. It listens to the plug-in while enabled.
class OpenIABManager : public engine::Component {
 public:
  enum class IAPResult { Failed = 0, Cancelled = 1, Successful = 2, Deffered = 3 };
  static const char* ToString(IAPResult result);

  using Products = std::vector<std::shared_ptr<StoreProduct>>;
  // error empty: the store confirmed the products.
  using InitCallback = std::function<void(const Products& products, const std::string& error)>;
  using PurchaseCallback = std::function<void(IAPResult result, std::shared_ptr<StoreProduct> product,
                                              std::shared_ptr<StorePurchase> purchase, bool isRestore,
                                              bool isPending)>;

  void Init(Products products, PurchaseCallback purchaseCallback, InitCallback initCallback);
  void Purchase(const std::shared_ptr<StoreProduct>& product);
  // Consumes the purchase in the store when the product is a consumable.
  void FinishTransaction(const std::shared_ptr<StorePurchase>& purchase, const std::shared_ptr<StoreProduct>& product);
  void RestoreTransaction();
  void SetPromotionOrder(const std::vector<std::string>& productIds);
  void SetPromotionVisibility(const std::string& productId, bool visible);

  bool IsInitialized() const { return _isInitialized; }
  const Products& AvailabeProducts() const { return _products; }
  void SetAvailabeProducts(Products products) { _products = std::move(products); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void billingSupportedEvent();
  void billingNotSupportedEvent(const std::string& error);
  void queryInventorySucceededEvent(const std::string& inventory);
  void queryInventoryFailedEvent(const std::string& error);
  void purchaseSucceededEvent(std::shared_ptr<StorePurchase> purchase);
  void purchaseFailedEvent(int errorCode, const std::string& message);
  void consumePurchaseSucceededEvent(std::shared_ptr<StorePurchase> purchase);
  void consumePurchaseFailedEvent(const std::string& error);
  void transactionRestoredEvent(std::shared_ptr<StorePurchase> purchase);
  void restoreSucceededEvent(const std::string& message);
  // Kept for a store that reports payments waiting for approval; no event of
  // the plug-in is wired to it.
  void purchaseDefferedEvent(const std::string& message);

  void VerifyProducts(const engine::json::JsonValue& skuMap);
  void DeliverHeldPurchases(const engine::json::JsonValue& purchaseMap);
  std::shared_ptr<StoreProduct> FindProduct(const std::string& sku) const;
  void ReportInitError(const std::string& error);
  void Report(IAPResult result, std::shared_ptr<StoreProduct> product, std::shared_ptr<StorePurchase> purchase,
              bool isRestore, bool isPending);
  void StartSuccessDelivery(std::shared_ptr<StorePurchase> purchase, bool retrieved);

  // Routines on the shared routine host, so they hold the component weakly and end with it.
  static engine::Routine Co_QuerryInventory(engine::Handle<OpenIABManager> self, std::vector<std::string> productIds);
  static engine::Routine callPurchaseCallbackSucces(engine::Handle<OpenIABManager> self,
                                                    std::shared_ptr<StorePurchase> purchase, bool retrieved);

  bool _isInitialized = false;
  bool _isBillingSupported = false;
  bool _queryInventoryInProgress = false;
  PurchaseCallback _purchaseCallback;
  InitCallback _initCallback;
  Products _products;
  bool _purchaseLaunched = false;
};

}  // namespace Lanternfall::Platform
