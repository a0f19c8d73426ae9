/*
 * Declares the client through which purchases and subscriptions reach the server and their results
 * come back. The public calls take the product, the receipt data and a callback, and private
 * handlers receive the reply contexts. Subscription updates gather in a list kept beside a
 * revision number and a mutex, and the connect, disconnect and tick overrides tie this work to the
 * life of the connection.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clientsdk/worker/NetActionCallback.h"
#include "clientsdk/worker/RemoteActionClient.h"
#include "foundation/iap/IapOneData.h"
#include "foundation/iap/IapStoreProduct.h"
#include "foundation/iap/IapSubscriptionTransactionUpdate.h"
#include "foundation/iap/IapTessaroReceipt.h"
#include "foundation/iap/IapTessaroRenewStatus.h"
#include "foundation/messages/PlayerMessage.h"

namespace Kestrix::ClientSDK {

// Redeems validated store purchases, makes their player message pending, and
// applies the server's subscription updates to the local player data strictly
// in revision order, one per tick.
class IapActionClient : public RemoteActionClient {
 public:
  using SubscribeCallback = std::function<void(std::shared_ptr<Kestrix::BaseGame::PlayerMessage> playerMessage,
                                               const NetActionCallbackContext& callbackContext)>;

  explicit IapActionClient(RemoteServiceActionWorker& worker) : RemoteActionClient(worker) {}

  void StartIap(const std::string& offerId, const std::string& bundleId, NetActionCallback callback);
  // The reply's message is pending before the caller's callback runs.
  void Redeem(std::shared_ptr<Kestrix::BaseGame::IapStoreProduct> storeProduct,
              std::shared_ptr<Kestrix::BaseGame::IapOneData> oneData,
              std::shared_ptr<Kestrix::BaseGame::IapTessaroReceipt> receipt,
              std::shared_ptr<Kestrix::BaseGame::IapTessaroRenewStatus> renewStatus, NetActionCallback callback);
  // Unlike Redeem, the callback gets a player message as well as the reply context, which is why
  // it has its own type.
  void Subscribe(std::shared_ptr<Kestrix::BaseGame::IapStoreProduct> storeProduct,
                 std::shared_ptr<Kestrix::BaseGame::IapOneData> oneData,
                 std::shared_ptr<Kestrix::BaseGame::IapTessaroReceipt> receipt,
                 std::shared_ptr<Kestrix::BaseGame::IapTessaroRenewStatus> renewStatus, const std::string& deviceId,
                 const std::string& price, const std::string& store, const std::string& generation,
                 SubscribeCallback callback);
  // Asks for the subscription updates the client has not seen.
  void GetNewTransaction();

  int64_t PendingRevision() const;
  size_t PendingTransactionCount() const;

 protected:
  void OnConnect(int64_t now) override;
  void OnDisconnect(int64_t now) override;
  void OnUpdate(int64_t now) override;

 private:
  void AddPendingTransaction(const std::shared_ptr<Kestrix::BaseGame::IapSubscriptionTransactionUpdate>& update);
  // Takes a plain reference, so the caller must keep the update alive for the whole call.
  void ApplyUpdate(const Kestrix::BaseGame::IapSubscriptionTransactionUpdate& update);
  void OnRedeem(const NetActionCallbackContext& context);
  void OnSubscribe(const NetActionCallbackContext& context, const SubscribeCallback& callback);
  void OnNewTransactions(const NetActionCallbackContext& context);

  // Mutable so that const members such as PendingRevision and PendingTransactionCount are able to
  // lock it.
  mutable std::mutex pendingLock;
  // Shared pointers keep an update alive while it waits for its tick.
  std::vector<std::shared_ptr<Kestrix::BaseGame::IapSubscriptionTransactionUpdate>> pendingTransactions;
  int64_t pendingRevision = 0;
};

}  // namespace Kestrix::ClientSDK
