#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clientsdk/worker/NetActionCallback.h"
#include "clientsdk/worker/RemoteActionClient.h"
#include "foundation/shop/BasePackSelection.h"
#include "foundation/shop/KestrixShop.h"
#include "foundation/base/OrderedMap.h"

namespace Kestrix::ClientSDK {

// Keeps the server's shop configuration fresh: fetched on connect and every
// 900 seconds, each new revision announced with "NewShopConfig". Promotion
// packs (every 120 seconds) stay off unless EnablePromotionPacks is set.
class KestrixShopActionClient : public RemoteActionClient {
 public:
  using PromotionPackMap =
      Kestrix::BaseGame::OrderedMap<std::string, std::vector<std::shared_ptr<Kestrix::BaseGame::BasePackSelection>>>;

  static constexpr int64_t SendRefreshIntervalTime = 900;
  static constexpr int64_t PromitionPackSendRefreshIntervalTime = 120;

  explicit KestrixShopActionClient(RemoteServiceActionWorker& worker) : RemoteActionClient(worker) {}

  // None between a connect and the first reply that carries a shop.
  const std::shared_ptr<Kestrix::BaseGame::KestrixShop>& Shop() const { return shop; }
  int64_t ShopRev() const { return shop ? shop->rev : 0; }
  void RedeemShopOffer(const std::string& offerId);

  bool GetEnablePromotionPacks() const { return EnablePromotionPacks; }
  void SetEnablePromotionPacks(bool value) { EnablePromotionPacks = value; }
  void RefreshPromotionPacks() { RefreshPromotionPacks2(); }
  void RefreshPromotionPacks2();
  // A copy taken under the map's lock.
  PromotionPackMap PromotionPacks2() const;

 protected:
  void OnConnect(int64_t now) override;
  void OnDisconnect(int64_t now) override;
  void OnUpdate(int64_t now) override;

 private:
  void RefreshKestrixShop(int64_t now);
  void OnKestrixShopRefreshed(const NetActionCallbackContext& context);
  void OnRefreshPromotionPacks2(const NetActionCallbackContext& context);

  bool AutoRefresh = false;
  int64_t NextSentRefreshTime = 0;
  std::shared_ptr<Kestrix::BaseGame::KestrixShop> shop;
  bool EnablePromotionPacks = false;
  int64_t PromitionPackNextSentRefreshTime = 0;
  mutable std::mutex promotionPacksLock;
  PromotionPackMap promotionPacks2;
};

}  // namespace Kestrix::ClientSDK
