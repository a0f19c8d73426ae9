#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "foundation/shop/KestrixShop.h"
#include "foundation/shop/KestrixShopOffer.h"
#include "foundation/shop/KestrixShopOfferInGameItem.h"
#include "platform/purchase/StoreProduct.h"

namespace Lanternfall::Platform {

// What the shop screens share: the server's shop, the store products and the
// purchase road of the purchase orchestrator, and their labels' two looks.
struct ShopViewParts {
  // How a purchase ended, as the shop screens read it.
  struct Finish {
    // 0: the store made no purchase; 1: the validation road has ended.
    int purchaseResult = 0;
    // Validated, redeemed and claimed.
    bool vaild = false;
    std::shared_ptr<StoreProduct> product;
    std::string orderId;
    std::string vantorelTransactionId;
  };

  // The shop of the logged-in service; null before the first shop reply.
  static std::shared_ptr<Kestrix::BaseGame::KestrixShop> CurrentShop();
  // The first item of the offer's reward; null when there is none.
  static std::shared_ptr<Kestrix::BaseGame::KestrixShopOfferInGameItem> FirstRewardItem(
      const std::shared_ptr<const Kestrix::BaseGame::KestrixShopOffer>& offer);
  // A product the store confirmed; false when purchases know no such id.
  static bool TryGetProduct(const std::string& productId, std::shared_ptr<StoreProduct>& product);
  // Starts the purchase; onFinish runs once when it ends. False when nothing
  // started (no such product), and then onFinish never runs.
  static bool Purchase(const std::string& productId, std::function<void(const Finish&)> onFinish);

  // A label shown hides its placeholder, and the other way round.
  static void SetShown(const engine::Handle<engine::Label>& label, const engine::Handle<engine::GameObject>& placeholder,
                       bool shown);
  static bool IsShown(const engine::Handle<engine::Label>& label);

  static void OpenWaiting();
  static void CloseWaiting();
};

}  // namespace Lanternfall::Platform
