/*
 * Gives the shop screens static calls in front of the purchase, remote and waiting singletons, and
 * turns a missing singleton into null, false or nothing done. An offer comes from the shop, its
 * product id is looked up among the store products, and the results of a purchase are packed into
 * one Finish. A label's active flag doubles as the record that its text is ready: SetShown writes
 * it and IsShown reads it.
 */
#include "platform/shop/ShopViewParts.h"

#include "clientsdk/clients/KestrixShopActionClientExtension.h"
#include "game/facade/RemoteManager.h"
#include "platform/purchase/IAP.h"
#include "ui/overlays/UIWaittingView.h"

namespace Lanternfall::Platform {

// Walks from service to client to shop at each call and keeps no copy, so a caller gets whatever
// shop the client holds at that moment.
std::shared_ptr<Kestrix::BaseGame::KestrixShop> ShopViewParts::CurrentShop() {
  RemoteManager* remote = RemoteManager::Instance();
  const auto& service = remote ? remote->RemoteService() : nullptr;
  if (!service) return nullptr;
  auto client = Kestrix::ClientSDK::KestrixShopActionClientExtension::GetKestrixShopActionClient(*service);
  return client ? client->Shop() : nullptr;
}

std::shared_ptr<Kestrix::BaseGame::KestrixShopOfferInGameItem> ShopViewParts::FirstRewardItem(
    const std::shared_ptr<const Kestrix::BaseGame::KestrixShopOffer>& offer) {
  if (!offer || !offer->reward || !offer->reward->items || offer->reward->items->empty()) return nullptr;
  return offer->reward->items->front();
}

bool ShopViewParts::TryGetProduct(const std::string& productId, std::shared_ptr<StoreProduct>& product) {
  product = nullptr;
  IAP* iap = IAP::Instance();
  // True needs both a successful lookup and a filled product, so callers may use product without a
  // null check.
  return iap && iap->TryGetProduct(productId, product) && product;
}

bool ShopViewParts::Purchase(const std::string& productId, std::function<void(const Finish&)> onFinish) {
  IAP* iap = IAP::Instance();
  if (!iap) return false;
  return iap->Purchase(productId, [onFinish](int purchaseResult, bool vaild, std::shared_ptr<StoreProduct> product,
                                              std::shared_ptr<StorePurchase> purchase,
                                              std::shared_ptr<IAP::Response> response, const IAP::Nullable<IAP::Rewards>&) {
    // Missing parts keep their defaults: without a purchase orderId is empty, and without a
    // response or transaction id vantorelTransactionId is empty.
    Finish finish;
    finish.purchaseResult = purchaseResult;
    finish.vaild = vaild;
    finish.product = std::move(product);
    if (purchase) finish.orderId = purchase->orderId;
    if (response) finish.vantorelTransactionId = response->vantorel_transaction_id.value_or("");
    if (onFinish) onFinish(finish);
  });
}

void ShopViewParts::SetShown(const engine::Handle<engine::Label>& label,
                             const engine::Handle<engine::GameObject>& placeholder, bool shown) {
  // The two handles are resolved separately, so a missing label does not keep the placeholder from
  // switching.
  if (engine::Label* l = label.Get()) l->gameObject()->SetActive(shown);
  if (engine::GameObject* p = placeholder.Get()) p->SetActive(!shown);
}

bool ShopViewParts::IsShown(const engine::Handle<engine::Label>& label) {
  engine::Label* l = label.Get();
  return l && l->gameObject()->activeSelf();
}

void ShopViewParts::OpenWaiting() {
  if (UI::UIWaittingView* waiting = UI::UIWaittingView::Instance()) waiting->Open();
}

void ShopViewParts::CloseWaiting() {
  if (UI::UIWaittingView* waiting = UI::UIWaittingView::Instance()) waiting->Close();
}

}  // namespace Lanternfall::Platform
