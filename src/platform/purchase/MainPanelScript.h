#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "platform/purchase/OpenIABManager.h"
#include "platform/purchase/StoreProduct.h"
#include "platform/purchase/TessaroHelper.h"

namespace Lanternfall::Platform {

// A developer panel for trying the store road by hand against the receipt
// service's development host. It only checks receipts: nothing is redeemed on
// the game server, so nothing is granted. The game's flow never shows it.
class MainPanelScript : public engine::Component {
 public:
  // The store's page where the player manages subscriptions.
  static constexpr const char* SubscriptionsPage = "https://play.google.com/store/account/subscriptions";

  // Scene-configured: one product button (a Button with a Label below it),
  // the log label and the container of the product buttons.
  engine::Handle<engine::GameObject> productButtonTemplate;
  engine::Handle<engine::Label> logText;
  engine::Handle<engine::Transform> productList;

  // Button handlers.
  void InitButton();
  void PurchaseButton();
  void InventoryButton();
  void RestoreButton();
  void InfosButton();
  void ManageSubscriptionsButton();
  void SelectItem(const std::string& id);

  // To the platform log, and on top of the log label after the local time.
  void DebugLog(const std::string& text, bool endline = true);

  bool isInit() const { return _isInit; }
  const std::shared_ptr<StoreProduct>& selectedProduct() const { return _selectedProduct; }
  OpenIABManager* openIAB() const { return _openIAB.Get(); }

 protected:
  void Start() override;

 private:
  void TessaroProductCallback(const std::string& jsonResult);
  void OnInitialized(const OpenIABManager::Products& products, const std::string& error);
  void OnPurchase(OpenIABManager::IAPResult result, std::shared_ptr<StoreProduct> product,
                  std::shared_ptr<StorePurchase> purchase, bool isRestore);
  void TessaroReceiptCallback(const std::shared_ptr<TessaroHelper::TessaroReceipValidationResponse>& response,
                              const std::shared_ptr<StorePurchase>& purchase,
                              const std::shared_ptr<StoreProduct>& product);
  bool StoreReady();

  engine::Handle<OpenIABManager> _openIAB;
  std::shared_ptr<StoreProduct> _selectedProduct;
  bool _isInit = false;
  bool _isInitLaunched = false;
  OpenIABManager::Products _products;
};

}  // namespace Lanternfall::Platform
