/*
 * Lets a developer walk through the store by buttons and writes each step to a log label.
 * InitButton fetches the product list, TessaroProductCallback passes it to the store wrapper, and
 * OnInitialized builds one button per product, whose click sets the selection that PurchaseButton
 * and InfosButton use. A successful purchase goes from OnPurchase to the receipt service and ends
 * in TessaroReceiptCallback. Init has to finish before the store buttons do anything;
 * _isInitLaunched covers the wait and _isInit its success.
 */
#include "platform/purchase/MainPanelScript.h"

#include <cctype>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/controls/Button.h"
#include "game/facade/FacadeServices.h"
#include "platform/purchase/UserInventory.h"

namespace Lanternfall::Platform {

namespace {

// The local wall-clock time as "hh:mm:ss" (a 12-hour clock, as the panel always showed).
std::string LocalClock() {
  const std::time_t now = static_cast<std::time_t>(engine::Time::UnixSeconds());
  std::tm local{};
  localtime_r(&now, &local);
  // Eight characters and the terminator fit. With no AM or PM in the format, 15:04:05 and 03:04:05
  // both give "03:04:05".
  char text[16];
  std::strftime(text, sizeof text, "%I:%M:%S", &local);
  return text;
}

}  // namespace

void MainPanelScript::Start() {
  _openIAB = gameObject()->AddComponent<OpenIABManager>();
  // The switch is set on TessaroHelper as a class and not on this panel, so it is not bound to the
  // panel's own requests.
  TessaroHelper::SetIsDevelopment(true);
}

void MainPanelScript::DebugLog(const std::string& text, bool endline) {
  engine::Log::Info(text);
  if (!logText) return;
  // The new text goes in front of the old, so the newest entry is on top. Without endline the
  // entry before it continues on the same line, as happens after "Initialization..".
  logText->SetText(LocalClock() + ":  " + text + (endline ? "\n" : "") + logText->text());
}

void MainPanelScript::InitButton() {
  // Tested before _isInitLaunched, which stays true after a success; in the other order a finished
  // panel would still ask the user to wait.
  if (_isInit) {
    DebugLog("Already init.");
    return;
  }
  if (_isInitLaunched) {
    DebugLog("Please wait for initialization to finish.");
    return;
  }
  DebugLog("Initialization..", false);
  _isInitLaunched = true;
  engine::Handle<MainPanelScript> self(this);
  TessaroHelper::GetTessaroProduct(
      [self](const std::string& jsonResult) {
        if (self) self->TessaroProductCallback(jsonResult);
      },
      std::nullopt, std::nullopt, std::nullopt);
}

void MainPanelScript::TessaroProductCallback(const std::string& jsonResult) {
  // The client's own failure text starts "Error : ", so the letter case is not looked at.
  std::string lower = jsonResult;
  // tolower is undefined for negative values other than EOF, and the bytes of non-ASCII text can
  // be negative as plain char, hence the cast.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("error") != std::string::npos) {
    DebugLog("TessaroProductCallback : Error : " + jsonResult);
    // Lets Init be tried again; the panel would otherwise wait for ever.
    _isInitLaunched = false;
    return;
  }
  DebugLog("TessaroProductCallback : Success.");
  auto products = StoreProduct::FromTessaroJson(jsonResult);
  if (!products) {
    DebugLog("Error during init : the product list cannot be read");
    _isInitLaunched = false;
    return;
  }
  _products = *products;
  if (!_openIAB) return;
  engine::Handle<MainPanelScript> self(this);
  _openIAB->Init(
      _products,
      [self](OpenIABManager::IAPResult result, std::shared_ptr<StoreProduct> product,
             std::shared_ptr<StorePurchase> purchase, bool isRestore, bool) {
        if (self) self->OnPurchase(result, std::move(product), std::move(purchase), isRestore);
      },
      [self](const OpenIABManager::Products& products, const std::string& error) {
        if (self) self->OnInitialized(products, error);
      });
}

void MainPanelScript::OnInitialized(const OpenIABManager::Products& products, const std::string& error) {
  // On an error no button has been made yet, and clearing the flag lets Init be pressed again.
  if (!error.empty()) {
    DebugLog("Error during init : " + error);
    _isInitLaunched = false;
    return;
  }
  engine::Handle<MainPanelScript> self(this);
  for (const auto& product : products) {
    if (!product) continue;
    const std::string id = product->Id();
    if (productButtonTemplate) {
      engine::GameObject* button = engine::Object::Instantiate(productButtonTemplate.Get(), productList.Get());
      button->SetActive(true);
      if (auto* label = button->GetComponentInChildren<engine::Label>()) label->SetText(id);
      // The listener holds its own copy of id and a handle to the panel, since it runs long after
      // the products of this call may be gone.
      if (auto* clickable = button->GetComponent<engine::Button>())
        clickable->onClick().AddListener([self, id] {
          if (self) self->SelectItem(id);
        });
    }
    if (product->introductoryPrice)
      DebugLog("Introductory price found for " + id + " : " +
               product->introductoryPrice->formattedPrice.value_or(""));
  }
  DebugLog("...Initialized.");
  _isInit = true;
}

void MainPanelScript::SelectItem(const std::string& id) {
  if (!_isInit) {
    DebugLog("Init first.");
    return;
  }
  // Cleared before the search, so an id that is not found leaves nothing selected instead of the
  // product chosen earlier.
  _selectedProduct = nullptr;
  if (_openIAB) {
    for (const auto& product : _openIAB->AvailabeProducts()) {
      if (product && product->id == id) {
        _selectedProduct = product;
        break;
      }
    }
  }
  if (_selectedProduct)
    DebugLog("SelectedItem : " + id);
  else
    DebugLog("item : " + id + " not found, SelectedItem set to null");
}

// Asks the wrapper itself and not _isInit. A true answer also means that _openIAB is set, which is
// why the callers use it without a test of their own.
bool MainPanelScript::StoreReady() {
  if (_openIAB && _openIAB->IsInitialized()) return true;
  DebugLog("Init first.");
  return false;
}

void MainPanelScript::PurchaseButton() {
  if (!StoreReady()) return;
  DebugLog("Purchase ..");
  if (_selectedProduct)
    _openIAB->Purchase(_selectedProduct);
  else
    DebugLog("Select a product first.");
}

void MainPanelScript::OnPurchase(OpenIABManager::IAPResult result, std::shared_ptr<StoreProduct> product,
                                 std::shared_ptr<StorePurchase> purchase, bool isRestore) {
  if (result == OpenIABManager::IAPResult::Deffered) {
    DebugLog("Need parent aproval.");
    return;
  }
  if (result != OpenIABManager::IAPResult::Successful) {
    DebugLog("Purchase Failed.");
    return;
  }
  DebugLog(isRestore ? "Restore Successful, sending receipt to Tessaro ..."
                     : "Purchase Successful, sending receipt to Tessaro ...");
  engine::Handle<MainPanelScript> self(this);
  // Unlike IAP, the panel sends the receipt without a profile id.
  TessaroHelper::SendReceiptToTessaro(
      [self](std::shared_ptr<TessaroHelper::TessaroReceipValidationResponse> response,
             std::shared_ptr<StorePurchase> purchase, std::shared_ptr<StoreProduct> product) {
        if (self) self->TessaroReceiptCallback(response, purchase, product);
      },
      std::move(purchase), std::move(product));
}

void MainPanelScript::TessaroReceiptCallback(
    const std::shared_ptr<TessaroHelper::TessaroReceipValidationResponse>& response,
    const std::shared_ptr<StorePurchase>& purchase, const std::shared_ptr<StoreProduct>& product) {
  if (response->renewal_data)
    engine::Log::Info("[TessaroReceipt] Renewable data is : " + response->renewal_data->status.value_or(""));
  // An answer without code_str is unequal to "OK" as well and counts as refused. The purchase is
  // then recorded as not validated and left unfinished in the store.
  if (response->code_str != "OK") {
    DebugLog("Tessaro Receip error : " + response->ToString());
    UserInventory::Instance().AddProduct(1, product, false);
    return;
  }
  UserInventory::Instance().AddProduct(1, product, true);
  DebugLog("Purchase Successful, receipt validated, product added to user inventor.");
  // Finished on the receipt check alone, with no redeem before it, so the purchase is no longer
  // left in the store for IAP to redeem.
  if (_openIAB) _openIAB->FinishTransaction(purchase, product);
}

void MainPanelScript::InventoryButton() {
  const auto& owned = UserInventory::Instance().OwnedProduct();
  if (owned.empty()) {
    DebugLog("Inventory is empty");
    return;
  }
  // Each line goes on top of the label, so the list reads upwards there: this heading ends up
  // lowest and the dashes highest.
  DebugLog(">>>> Inventory <<<<");
  for (const auto& entry : owned) {
    // Two of a validated product "gems" give "gems(x2) | valdiated :True"; an entry without a
    // product shows an empty id.
    DebugLog((entry->product ? entry->product->Id() : std::string()) + "(x" + std::to_string(entry->count) +
             ") | valdiated :" + (entry->tessaroValidated ? "True" : "False"));
  }
  DebugLog("-------------------");
}

void MainPanelScript::RestoreButton() {
  if (!StoreReady()) return;
  DebugLog("RestoreTransaction ..");
  _openIAB->RestoreTransaction();
}

void MainPanelScript::InfosButton() {
  if (!StoreReady()) return;
  if (!_selectedProduct) {
    DebugLog("Select a product first.");
    return;
  }
  DebugLog(_selectedProduct->ToString());
}

// Needs no StoreReady, because it only opens a page, and so works before Init. If the platform
// services are absent, the warning goes to the platform log and not to the label.
void MainPanelScript::ManageSubscriptionsButton() {
  DebugLog("ManageSubscriptions ..");
  if (auto platform = Data::FacadeServices::Current().platform)
    platform->OpenURL(SubscriptionsPage);
  else
    engine::Log::Warning(std::string("No platform services to open ") + SubscriptionsPage);
}

}  // namespace Lanternfall::Platform
