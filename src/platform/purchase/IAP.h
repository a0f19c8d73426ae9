#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "engine/routine/Routine.h"
#include "foundation/messages/PlayerMessage.h"
#include "foundation/messages/PlayerMessageItemDTO.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/util/singletons/SingleComponent.h"
#include "game/facade/RemoteManager.h"
#include "platform/kits/StorePurchase.h"
#include "platform/purchase/OpenIABManager.h"
#include "platform/purchase/StoreProduct.h"
#include "platform/purchase/TessaroHelper.h"

namespace Lanternfall::Platform {

// The purchase orchestrator: sells the store products that the receipt
// service lists and sees that every paid purchase ends as items granted by the
// game server. One purchase runs store -> receipt validation -> redeem at the
// game server -> claim of the server's message -> consumption in the store. A
// purchase left unconsumed comes back at the next start and runs the road
// again. Redeem messages the message pull brings are claimed, one per frame.
// Main thread only.
class IAP : public Framework::Utils::SingleComponent<IAP> {
 public:
  template <class T>
  using Nullable = Kestrix::BaseGame::Nullable<T>;
  using Rewards = std::vector<std::shared_ptr<Kestrix::BaseGame::PlayerMessageItemDTO>>;
  using Response = TessaroHelper::TessaroReceipValidationResponse;

  // purchaseResult 0: the store made no purchase; 1: a store purchase exists
  // and its road has ended. vaild only when the redeem and the claim both
  // succeeded; then the last four are set, otherwise they are none.
  using OnPurchaseFinsihed =
      std::function<void(int purchaseResult, bool vaild, std::shared_ptr<StoreProduct> product,
                         std::shared_ptr<StorePurchase> purchase, std::shared_ptr<Response> response,
                         const Nullable<Rewards>& rewards)>;

  // The message category text of redeemed purchases.
  static constexpr const char* kIapRedeemCategory = "IapRedeemMessage";

  // Only the first call of the run starts DoInitialize.
  void Initialize(const Nullable<std::string>& language, const Nullable<std::string>& currency);
  // True once the store has confirmed the product list.
  bool IsInited() const { return isInited_; }
  bool isIniting() const { return isIniting_; }
  // Calls of Initialize this run.
  int initCounter() const { return initCounter_; }
  // Lookup in the product index; false when absent, also before initialisation ends.
  bool TryGetProduct(const std::string& productId, std::shared_ptr<StoreProduct>& product) const;
  // Keeps callback as the pending finish callback (replacing any earlier one)
  // and launches the store purchase. A product id not in the index starts
  // nothing, keeps the pending callback as it was and answers false, so a
  // waiting caller knows at once that no finish will come for it.
  bool Purchase(const std::string& productId, OnPurchaseFinsihed callback);
  // Calls the pending finish callback when there is one and clears it.
  void OnPurchaseEnd(int purchaseResult, bool vaild, std::shared_ptr<StoreProduct> product,
                     std::shared_ptr<StorePurchase> purchase, std::shared_ptr<Response> response,
                     const Nullable<Rewards>& rewards);

  // The steps of the road.
  void PurchaseCallback(OpenIABManager::IAPResult result, std::shared_ptr<StoreProduct> product,
                        std::shared_ptr<StorePurchase> purchase, bool isRestore, bool isPending);
  void TessaroReceiptCallback(std::shared_ptr<Response> response, std::shared_ptr<StorePurchase> purchase,
                              std::shared_ptr<StoreProduct> product);
  void IapRedeem(std::shared_ptr<Response> response, std::shared_ptr<StorePurchase> purchase,
                 std::shared_ptr<StoreProduct> product);
  // Queues the redeem messages a "SyncPlayerMessage" reports, once per msgId.
  void HandleRemoteServiceEvent(const void* sender, Lanternfall::RemoteManager::RemoteServiceEvent& event);

  // Products as the store confirmed them, in its order.
  const OpenIABManager::Products& Products() const { return products; }
  bool HasPendingFinish() const { return static_cast<bool>(onPurchaseFinsihed); }
  size_t PendingIapRedeemMessageCount() const;
  // The store billing wrapper on the same scene object.
  OpenIABManager* openIAB() const { return openIAB_.Get(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static engine::Routine DoInitialize(engine::Handle<IAP> self, std::string language, std::string currency);
  void OnTessaroProducts(const std::string& text);
  void OnOpenIABInit(const OpenIABManager::Products& storeProducts, const std::string& error);
  void OnRedeemAnswer(const Kestrix::ClientSDK::NetActionCallbackContext& context,
                      std::shared_ptr<Response> response, std::shared_ptr<StorePurchase> purchase,
                      std::shared_ptr<StoreProduct> product);

  bool isInited_ = false;
  OpenIABManager::Products products;
  std::map<std::string, std::shared_ptr<StoreProduct>> productsDic;
  OnPurchaseFinsihed onPurchaseFinsihed;
  bool isIniting_ = false;
  engine::Handle<OpenIABManager> openIAB_;
  int initCounter_ = 0;
  mutable std::mutex pendingLock;
  std::vector<std::shared_ptr<Kestrix::BaseGame::PlayerMessage>> pendingIapRedeemMessages;
};

}  // namespace Lanternfall::Platform
