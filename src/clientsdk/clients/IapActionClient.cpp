/*
 * Sends the purchase requests and feeds subscription updates into the player data in revision
 * order. Subscribe and GetNewTransaction put updates into a pending list guarded by a mutex;
 * OnUpdate takes out the one whose revision directly follows the last taken, applies it and
 * confirms it with an action. Redeem and Subscribe also hand the returned player message to the
 * message client as pending. Connecting reads the starting revision from the player data, and
 * disconnecting empties the list.
 */
#include "clientsdk/clients/IapActionClient.h"

#include <algorithm>

#include "clientsdk/clients/ActionClientSupport.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/clients/PlayerMessageActionClient.h"
#include "clientsdk/service/RemoteService.h"
#include "clientsdk/service/RemoteServiceMessageCommandConst.h"
#include "foundation/iap/IapGetNewSubscriptionTransactionAction.h"
#include "foundation/iap/IapGetNewSubscriptionTransactionResponse.h"
#include "foundation/iap/IapRedeemAction.h"
#include "foundation/iap/IapStartAction.h"
#include "foundation/iap/IapSubscribeAction.h"
#include "foundation/iap/IapSubscribeActionResult.h"
#include "foundation/iap/IapSubscriptionTransactionApplyUpdateAction.h"
#include "foundation/iap/PlayerDataIapSubscriptionDataExtension.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

namespace {

// Null while there is no world or no player, so callers must test the result.
std::shared_ptr<IapSubscriptionDataProxy> SubscriptionsOf(RemoteServiceActionWorker& worker) {
  std::shared_ptr<GameWorld> world = worker.GameWorld();
  if (!world || !world->Player()) return nullptr;
  return PlayerDataIapSubscriptionDataExtension::GetIapSubscription(*world->Player());
}

// Null both when the worker's facade is not a RemoteService and when no message client is
// registered.
std::shared_ptr<PlayerMessageActionClient> MessageClientOf(RemoteServiceActionWorker& worker) {
  RemoteService* service = ActionClientSupport::ServiceOf(worker);
  return service ? service->GetActionClient<PlayerMessageActionClient>() : nullptr;
}

}  // namespace

int64_t IapActionClient::PendingRevision() const {
  std::lock_guard<std::mutex> guard(pendingLock);
  return pendingRevision;
}

size_t IapActionClient::PendingTransactionCount() const {
  std::lock_guard<std::mutex> guard(pendingLock);
  return pendingTransactions.size();
}

void IapActionClient::OnConnect(int64_t) {
  std::shared_ptr<IapSubscriptionDataProxy> subscriptions = SubscriptionsOf(Master());
  // Without subscription data the count starts at 0, so revision 1 is the first that OnUpdate will
  // take.
  int64_t revision = subscriptions ? subscriptions->GetRevision() : 0;
  // Locked only after the player data has been read, so the mutex covers just the client's own two
  // fields.
  std::lock_guard<std::mutex> guard(pendingLock);
  pendingTransactions.clear();
  pendingRevision = revision;
}

// Updates left from this session must not run in the next one, whose starting revision OnConnect
// reads afresh.
void IapActionClient::OnDisconnect(int64_t) {
  std::lock_guard<std::mutex> guard(pendingLock);
  pendingTransactions.clear();
  pendingRevision = 0;
}

// Applies at most one update per call. With pendingRevision 4 and revisions 6 and 5 waiting, this
// call takes 5 and the next takes 6; if 5 is missing, 6 stays in the list until 5 arrives.
void IapActionClient::OnUpdate(int64_t) {
  std::shared_ptr<IapSubscriptionTransactionUpdate> next;
  {
    std::lock_guard<std::mutex> guard(pendingLock);
    auto it = std::find_if(pendingTransactions.begin(), pendingTransactions.end(),
                           [this](const auto& update) { return update->Revision == pendingRevision + 1; });
    if (it == pendingTransactions.end()) return;
    next = *it;
    pendingTransactions.erase(it);
    pendingRevision += 1;
  }
  // Runs after the lock's scope has ended: std::mutex is not recursive, so code reached from here
  // that asked for PendingRevision would otherwise deadlock.
  ApplyUpdate(*next);
}

// The player data changes first, then the confirmation is sent, then the message command, so its
// receivers find the new subscription state in place.
void IapActionClient::ApplyUpdate(const IapSubscriptionTransactionUpdate& update) {
  ShareLog::Instance().Debug("ApplySubscriptionUpdate to " + update.BundleId.value_or(std::string()));
  std::shared_ptr<IapSubscriptionDataProxy> subscriptions = SubscriptionsOf(Master());
  if (!subscriptions) {
    // Confirming an update the player data never took would lose it.
    ShareLog::Instance().Error("ApplySubscriptionUpdate failed: the player data holds no subscriptions");
    return;
  }
  subscriptions->ApplySubscriptionUpdate(update.BundleId, update.Transaction);
  auto confirm = std::make_shared<IapSubscriptionTransactionApplyUpdateAction>();
  confirm->Revision = update.Revision;
  Master().RunAction(confirm);
  Master().SendMessageCommand(RemoteServiceMessageCommandConst::SubscriptionStateUpdated, std::any());
}

// Keeps one entry per revision, the first to arrive, since a subscribe reply and a transaction
// query may bring the same update. Null is turned away here, which lets OnUpdate dereference the
// entries untested.
void IapActionClient::AddPendingTransaction(const std::shared_ptr<IapSubscriptionTransactionUpdate>& update) {
  if (!update) return;
  std::lock_guard<std::mutex> guard(pendingLock);
  bool known = std::any_of(pendingTransactions.begin(), pendingTransactions.end(),
                           [&](const auto& pending) { return pending->Revision == update->Revision; });
  if (!known) pendingTransactions.push_back(update);
}

void IapActionClient::StartIap(const std::string& offerId, const std::string& bundleId, NetActionCallback callback) {
  auto action = std::make_shared<IapStartAction>();
  action->offerId = offerId;
  action->bundleId = bundleId;
  Master().RunAction(action, std::move(callback));
}

void IapActionClient::Redeem(std::shared_ptr<IapStoreProduct> storeProduct, std::shared_ptr<IapOneData> oneData,
                             std::shared_ptr<IapTessaroReceipt> receipt,
                             std::shared_ptr<IapTessaroRenewStatus> renewStatus, NetActionCallback callback) {
  // The renewal status travels inside the receipt, so it is dropped when there is no receipt. This
  // writes into the caller's own receipt object and must come before the pointer is moved into the
  // action.
  if (receipt) receipt->renewalData = std::move(renewStatus);
  auto action = std::make_shared<IapRedeemAction>();
  action->OneData = std::move(oneData);
  action->TessaroReceipt = std::move(receipt);
  action->StoreProduct = std::move(storeProduct);
  // The client's handler goes first, so the message is already pending when the caller's callback
  // looks for it.
  Master().RunAction(action, ActionClientSupport::Chain(
                                 [this](const NetActionCallbackContext& context) { OnRedeem(context); },
                                 std::move(callback)));
}

// A wrong result type, an absent message client or an exception ends as a log line here, and the
// caller's callback still runs afterwards through the chain.
void IapActionClient::OnRedeem(const NetActionCallbackContext& context) {
  if (context.ErrorCode() != 0) return;
  try {
    auto message = std::dynamic_pointer_cast<PlayerMessage>(context.ActionResult());
    if (!message) {
      ShareLog::Instance().Error("Redeem return result is not valid!");
      return;
    }
    auto messages = MessageClientOf(Master());
    if (!messages) {
      ShareLog::Instance().Error("PlayerMessageActionClient is not valid!");
      return;
    }
    // Pending but not reported: the purchase flow claims it from its callback.
    messages->AddNewPendingPlayerMessage(message);
  } catch (...) {
    ShareLog::Instance().Error("OnRedeem call failed:" + ActionClientSupport::CurrentExceptionText());
  }
}

void IapActionClient::Subscribe(std::shared_ptr<IapStoreProduct> storeProduct, std::shared_ptr<IapOneData> oneData,
                                std::shared_ptr<IapTessaroReceipt> receipt,
                                std::shared_ptr<IapTessaroRenewStatus> renewStatus, const std::string& deviceId,
                                const std::string& price, const std::string& store, const std::string& generation,
                                SubscribeCallback callback) {
  if (receipt) receipt->renewalData = std::move(renewStatus);
  auto action = std::make_shared<IapSubscribeAction>();
  action->OneData = std::move(oneData);
  action->TessaroReceipt = std::move(receipt);
  action->StoreProduct = std::move(storeProduct);
  action->Store = store;
  action->DeviceId = deviceId;
  action->Price = price;
  action->Generation = generation;
  // Not chained as in Redeem: OnSubscribe calls the callback itself because it also hands over the
  // player message.
  Master().RunAction(action, [this, callback = std::move(callback)](const NetActionCallbackContext& context) {
    OnSubscribe(context, callback);
  });
}

// Invokes a given callback once, on success and failure alike. The message is null when the action
// failed, the result had another type or no message, or the message could not be queued.
void IapActionClient::OnSubscribe(const NetActionCallbackContext& context, const SubscribeCallback& callback) {
  std::shared_ptr<PlayerMessage> message;
  if (context.ErrorCode() == 0) {
    if (auto result = std::dynamic_pointer_cast<IapSubscribeActionResult>(context.ActionResult())) {
      // The update and the message have separate try blocks, so trouble with the first does not
      // keep the second from being queued.
      try {
        if (result->TransactionUpdate) AddPendingTransaction(result->TransactionUpdate);
      } catch (...) {
        ShareLog::Instance().Error("OnSubscribe call failed:" + ActionClientSupport::CurrentExceptionText());
      }
      try {
        if (result->Message) {
          if (auto messages = MessageClientOf(Master())) {
            messages->AddNewPendingPlayerMessage(result->Message);
            // Set only after queuing, so a message that reaches the callback is already pending in
            // the message client.
            message = result->Message;
          } else {
            ShareLog::Instance().Error("OnSubscribe PlayerMessageActionClient is not valid!");
          }
        } else {
          ShareLog::Instance().Debug("OnSubscribe return no message");
        }
      } catch (...) {
        message = nullptr;
        ShareLog::Instance().Error("OnSubscribe call failed:" + ActionClientSupport::CurrentExceptionText());
      }
    }
  }
  if (!callback) return;
  try {
    callback(message, context);
  } catch (...) {
    ShareLog::Instance().Error("SubscribeCallback failed:" + ActionClientSupport::CurrentExceptionText());
  }
}

// Takes no callback; the result shows only in the pending list and in what later OnUpdate calls
// apply.
void IapActionClient::GetNewTransaction() {
  Master().RunAction(std::make_shared<IapGetNewSubscriptionTransactionAction>(),
                     [this](const NetActionCallbackContext& context) { OnNewTransactions(context); });
}

void IapActionClient::OnNewTransactions(const NetActionCallbackContext& context) {
  if (context.ErrorCode() != 0) return;
  auto response = std::dynamic_pointer_cast<IapGetNewSubscriptionTransactionResponse>(context.ActionResult());
  if (!response || !response->Transactions) return;
  // The order within the response does not matter, as OnUpdate picks by revision; null entries and
  // revisions already waiting are dropped by AddPendingTransaction.
  for (const auto& update : *response->Transactions) AddPendingTransaction(update);
}

}  // namespace Kestrix::ClientSDK
