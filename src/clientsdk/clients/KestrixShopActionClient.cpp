/*
 * Polls the server for the shop configuration and, when enabled, for promotion packs, and
 * announces what arrives through message commands. OnConnect sends the first requests, OnUpdate
 * repeats them once their due times have passed, and a disconnect stops the repetition. Replies
 * come back later in a handler for each kind of request. The shop is replaced by swapping a
 * pointer, while the pack map is changed and copied under promotionPacksLock.
 */
#include "clientsdk/clients/KestrixShopActionClient.h"

#include <stdexcept>

#include "clientsdk/clients/ActionClientSupport.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "clientsdk/service/RemoteServiceMessageCommandConst.h"
#include "foundation/shop/KestrixShopRedeemAction.h"
#include "foundation/shop/KestrixShopRefreshAction.h"
#include "foundation/shop/KestrixShopRefreshPromotionPacks2Action.h"
#include "foundation/shop/KestrixShopRefreshPromotionPacksResponse2.h"
#include "foundation/shop/KestrixShopRefreshResponse.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

void KestrixShopActionClient::OnConnect(int64_t now) {
  ShareLog::Instance().Debug("KestrixShopActionClient OnConnect");
  // Dropping the shop makes ShopRev() return 0, so the request below goes out as from a client
  // that holds nothing.
  shop = nullptr;
  AutoRefresh = true;
  RefreshKestrixShop(now);
  if (EnablePromotionPacks) RefreshPromotionPacks2();
}

void KestrixShopActionClient::OnDisconnect(int64_t) {
  AutoRefresh = false;
  shop = nullptr;
}

void KestrixShopActionClient::OnUpdate(int64_t now) {
  if (!AutoRefresh) return;
  // The test is strict: a refresh sent at 1000 sets the due time to 1900, and the first tick to
  // send again is one at 1901 or later.
  if (NextSentRefreshTime < now) RefreshKestrixShop(now);
  if (EnablePromotionPacks && PromitionPackNextSentRefreshTime < now) RefreshPromotionPacks2();
}

void KestrixShopActionClient::RefreshKestrixShop(int64_t now) {
  auto action = std::make_shared<KestrixShopRefreshAction>();
  action->rev = ShopRev();
  Master().RunAction(action, [this](const NetActionCallbackContext& context) { OnKestrixShopRefreshed(context); });
  // Counted from the sending, not from the reply, so ticks don't repeat a request that is still
  // open, and a failed one waits the full interval.
  NextSentRefreshTime = now + SendRefreshIntervalTime;
}

void KestrixShopActionClient::OnKestrixShopRefreshed(const NetActionCallbackContext& context) {
  if (context.ErrorCode() != 0) {
    ShareLog::Instance().Error("RefreshKestrixShop return error " + ActionClientSupport::ErrorText(context));
    return;
  }
  ShareLog::Instance().Debug("RefreshKestrixShop ret:" + ActionClientSupport::RecordText(context.ActionResult()));
  auto response = std::dynamic_pointer_cast<KestrixShopRefreshResponse>(context.ActionResult());
  // No new data: the shop held stays.
  if (!response || response->rev == 0 || !response->shopData) return;
  // A new object is filled and then swapped in, so a caller that copied the old pointer keeps an
  // unchanged shop.
  auto received = std::make_shared<KestrixShop>();
  received->rev = response->rev;
  received->data = response->shopData;
  shop = std::move(received);
  Master().SendMessageCommand(RemoteServiceMessageCommandConst::NewShopConfig, std::string());
}

void KestrixShopActionClient::RedeemShopOffer(const std::string& offerId) {
  auto action = std::make_shared<KestrixShopRedeemAction>();
  action->offerId = offerId;
  // Runs without a callback, so the outcome of the claim is not handled here.
  Master().RunAction(action);
}

void KestrixShopActionClient::RefreshPromotionPacks2() {
  // Reads the worker's clock because callers outside the tick have no time to pass in. A refresh
  // asked for by hand also moves the next automatic one to 120 seconds from now.
  PromitionPackNextSentRefreshTime = Master().UnixSeconds() + PromitionPackSendRefreshIntervalTime;
  ShareLog::Instance().Debug("KestrixShopActionClient Call RefreshPromotionPacks2");
  Master().RunAction(std::make_shared<KestrixShopRefreshPromotionPacks2Action>(),
                     [this](const NetActionCallbackContext& context) { OnRefreshPromotionPacks2(context); });
}

KestrixShopActionClient::PromotionPackMap KestrixShopActionClient::PromotionPacks2() const {
  std::lock_guard<std::mutex> guard(promotionPacksLock);
  // The copy is made before the guard is destroyed, so it cannot mix two replies.
  return promotionPacks2;
}

void KestrixShopActionClient::OnRefreshPromotionPacks2(const NetActionCallbackContext& context) {
  if (context.ErrorCode() != 0) {
    ShareLog::Instance().Error("OnRefreshPromotionPacks2 return error " + ActionClientSupport::ErrorText(context));
    return;
  }
  ShareLog& log = ShareLog::Instance();
  try {
    if (auto response = std::dynamic_pointer_cast<KestrixShopRefreshPromotionPacksResponse2>(context.ActionResult())) {
      log.Debug("OnRefreshPromotionPacks2 Return packs");
      if (response->PacksList) {
        for (const auto& packs : *response->PacksList) {
          if (!packs) continue;
          log.Debug("Type " + packs->Type.value_or(std::string()));
          if (!packs->Packs) continue;
          for (const auto& pack : *packs->Packs)
            if (pack)
              log.Debug(" Pack " + pack->promotionId.value_or(std::string()) + ":" +
                        pack->offerId.value_or(std::string()) + "-" + std::to_string(pack->interval));
        }
        // Taken after the logging loop, so readers of the map don't wait for the log.
        std::lock_guard<std::mutex> guard(promotionPacksLock);
        promotionPacks2.clear();
        for (const auto& packs : *response->PacksList) {
          if (!packs || !packs->Packs) continue;
          // A false from Add is treated as a repeated type and thrown to the catch below. Two
          // entries without a Type share one key and so collide as well.
          if (!promotionPacks2.Add(packs->Type.value_or(std::string()), *packs->Packs))
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        packs->Type.value_or(std::string()));
        }
      } else {
        // A reply that carries no list empties the map.
        std::lock_guard<std::mutex> guard(promotionPacksLock);
        promotionPacks2.clear();
      }
    }
  } catch (...) {
    log.Error("OnRefreshPromotionPacks2 call failed:" + ActionClientSupport::CurrentExceptionText());
  }
  // PromotionPacks2() locks promotionPacksLock itself, so this call must stay outside the scopes
  // of the guards above: std::mutex cannot be locked twice by one thread.
  Master().SendMessageCommand(RemoteServiceMessageCommandConst::NewPromotionPacks, PromotionPacks2());
}

}  // namespace Kestrix::ClientSDK
