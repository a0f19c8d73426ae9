/*
 * Runs a purchase as a chain of asynchronous answers, in which each callback starts the next step.
 * DoInitialize requests the product list and polls isIniting_ until OnTessaroProducts or
 * OnOpenIABInit clears it, then builds the id index that Purchase reads. From PurchaseCallback the
 * road leads over TessaroReceiptCallback and IapRedeem to OnRedeemAnswer, and the step that ends
 * it calls OnPurchaseEnd, which fires the one stored callback. Beside this road, service events
 * fill a locked queue of redeem messages that Update empties. Callbacks hold a Handle instead of a
 * bare pointer, because the component may be gone when an answer comes.
 */
#include "platform/purchase/IAP.h"

#include <any>
#include <stdexcept>
#include <utility>

#include "clientsdk/clients/IapActionClient.h"
#include "clientsdk/clients/PlayerMessageActionClient.h"
#include "clientsdk/service/RemoteService.h"
#include "clientsdk/service/RemoteServiceMessageCommandConst.h"
#include "engine/device/Log.h"
#include "engine/routine/Waits.h"
#include "engine/text/Format.h"
#include "foundation/errors/IapExceptionCode.h"
#include "foundation/iap/IapOneData.h"
#include "foundation/iap/IapStoreProduct.h"
#include "foundation/iap/IapTessaroReceipt.h"
#include "foundation/iap/IapTessaroRenewStatus.h"
#include "foundation/util/events/EventCenter.h"
#include "platform/analytics/ClientTrackerExtensions.h"
#include "platform/analytics/trackers/IAPFailTrackerContent.h"
#include "platform/purchase/UserInventory.h"
#include "platform/services/VantServicesUtility.h"

namespace Lanternfall::Platform {

using Kestrix::BaseGame::PlayerMessage;
using Kestrix::ClientSDK::NetActionCallbackContext;
using Vantorel::Events::EventCenter;
template <class T>
using Nullable = Kestrix::BaseGame::Nullable<T>;

namespace {

// Awake and OnDestroy both build their handler here, from the same object and method, so that
// Unregister names exactly what Register was given.
EventCenter::EventHandler<RemoteManager::RemoteServiceEvent> Handler(IAP* iap) {
  return {iap, &IAP::HandleRemoteServiceEvent};
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

size_t ItemCount(const PlayerMessage& message) {
  return message.attachedItems ? message.attachedItems->size() : 0;
}

// Failures in the store pass no ids, only a status text; a refused receipt passes the sku, the
// transaction id and the receipt service's error.
void SendFailTracker(Nullable<std::string> bundleId, Nullable<std::string> transactionId,
                     Nullable<std::string> failStatus) {
  auto content = std::make_shared<IAPFailTrackerContent>();
  content->bundleId = std::move(bundleId);
  content->transctionId = std::move(transactionId);
  content->failStatus = std::move(failStatus);
  ClientTrackerExtensions::Send(std::move(content));
}

// The result may be null. Callers test it before they ask for an action client, and fetch it anew
// at each step instead of keeping it across an asynchronous wait.
std::shared_ptr<Kestrix::ClientSDK::RemoteService> Service() {
  return RemoteManager::Instance()->RemoteService();
}

}  // namespace

void IAP::Awake() {
  SingleComponent<IAP>::Awake();
  openIAB_ = gameObject()->GetComponent<OpenIABManager>();
  // A wrapper already placed on the scene object is reused; one is added only when there is none.
  if (!openIAB_) openIAB_ = gameObject()->AddComponent<OpenIABManager>();
  EventCenter::Instance().Register<RemoteManager::RemoteServiceEvent>(Handler(this));
}

void IAP::OnDestroy() {
  EventCenter::Instance().Unregister<RemoteManager::RemoteServiceEvent>(Handler(this));
}

void IAP::Initialize(const Nullable<std::string>& language, const Nullable<std::string>& currency) {
  // The test sees the value before the increment: the first call reads 0 and goes on, the second
  // reads 1 and returns. The counter is not set back after a failed start, so a later call does
  // not try again.
  if (initCounter_++ > 0) return;
  StartRoutine(DoInitialize(this, language.value_or(""), currency.value_or("")));
}

// The strings are taken by value because the routine goes on after Initialize has returned and its
// arguments may be gone.
engine::Routine IAP::DoInitialize(engine::Handle<IAP> self, std::string language, std::string currency) {
  self->isInited_ = false;
  // Must be set before the request goes out. The answer clears it, and if it were set afterwards,
  // an answer given within the call would be overwritten and the loop below would not end.
  self->isIniting_ = true;
  engine::Log::Info("IAP  DoInitialize  lang:" + language + "   currency:" + currency);
  engine::Handle<IAP> weak = self;
  TessaroHelper::GetTessaroProduct(
      [weak](const std::string& text) {
        if (IAP* iap = weak.Get()) iap->OnTessaroProducts(text);
      },
      std::nullopt, language, currency);
  while (self && self->isIniting_) co_await engine::WaitForSeconds{0.5f};
  // The loop also ends when the component is destroyed during a wait, so the handle has to be
  // tested again before members are touched.
  if (!self) co_return;
  engine::Log::Info(engine::text::Format("IAP isDoing {0}", BoolText(self->isInited_)));
  if (!self->isInited_) co_return;
  // The index is built here and not in the store's callback, so TryGetProduct finds nothing until
  // the poll has woken, even if IsInited already answers true.
  self->productsDic.clear();
  // The first of a repeated id stays: the store confirmed them in this order.
  for (const auto& product : self->products) self->productsDic.emplace(product->Id(), product);
  engine::Log::Info(engine::text::Format("IAP Product count: {0}", self->productsDic.size()));
}

void IAP::OnTessaroProducts(const std::string& text) {
  // An unreadable list and an absent wrapper are thrown to the catch below like errors from the
  // calls themselves. The catch clears isIniting_, without which DoInitialize would keep polling;
  // isInited_ stays false, so no index is built.
  try {
    auto list = StoreProduct::FromTessaroJson(text);
    if (!list) throw std::runtime_error("The product list is no product array: " + text);
    engine::Log::Info(engine::text::Format("IAP tessaro json : {0}  tessaroProducts count {1}", text, list->size()));
    OpenIABManager* store = openIAB_.Get();
    if (!store) throw std::runtime_error("IAP has no store billing wrapper");
    engine::Handle<IAP> self = this;
    store->Init(
        std::move(*list),
        [self](OpenIABManager::IAPResult result, std::shared_ptr<StoreProduct> product,
               std::shared_ptr<StorePurchase> purchase, bool isRestore, bool isPending) {
          if (IAP* iap = self.Get()) iap->PurchaseCallback(result, std::move(product), std::move(purchase), isRestore, isPending);
        },
        [self](const OpenIABManager::Products& storeProducts, const std::string& error) {
          if (IAP* iap = self.Get()) iap->OnOpenIABInit(storeProducts, error);
        });
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    isIniting_ = false;
  }
}

// Either outcome ends the wait of DoInitialize. On an error products and isInited_ keep their
// values, which is how the routine tells failure from success.
void IAP::OnOpenIABInit(const OpenIABManager::Products& storeProducts, const std::string& error) {
  if (error.empty()) {
    products = storeProducts;
    isInited_ = true;
  } else {
    engine::Log::Info("IAP Open IAB Init Error " + error);
  }
  isIniting_ = false;
}

// When the id is absent, product is left as the caller passed it.
bool IAP::TryGetProduct(const std::string& productId, std::shared_ptr<StoreProduct>& product) const {
  auto it = productsDic.find(productId);
  if (it == productsDic.end()) return false;
  product = it->second;
  return true;
}

bool IAP::Purchase(const std::string& productId, OnPurchaseFinsihed callback) {
  std::shared_ptr<StoreProduct> product;
  if (!TryGetProduct(productId, product)) return false;
  // Stored after the lookup, so that an unknown id does not displace a waiting callback, and
  // before the store is asked, so that an answer given within the call already finds it.
  onPurchaseFinsihed = std::move(callback);
  engine::Log::Info("IAP Start Purchase");
  if (OpenIABManager* store = openIAB_.Get()) store->Purchase(product);
  return true;
}

void IAP::OnPurchaseEnd(int purchaseResult, bool vaild, std::shared_ptr<StoreProduct> product,
                        std::shared_ptr<StorePurchase> purchase, std::shared_ptr<Response> response,
                        const Nullable<Rewards>& rewards) {
  // A restored purchase can run the whole road without anyone having called Purchase; its end is
  // then dropped here.
  if (!onPurchaseFinsihed) return;
  // Cleared first: the callback may start the next purchase.
  OnPurchaseFinsihed callback = std::move(onPurchaseFinsihed);
  // A moved-from std::function is left in an unspecified state. Only this assignment makes it
  // surely empty, which HasPendingFinish and the test above rely on.
  onPurchaseFinsihed = nullptr;
  callback(purchaseResult, vaild, std::move(product), std::move(purchase), std::move(response), rewards);
}

// Success leaves the switch by return, because the purchase is not over until the later steps have
// answered. The other results break out to the shared end below, which reports 0: no store
// purchase was made. A restored purchase takes the same way as a new one and differs only in the
// log.
void IAP::PurchaseCallback(OpenIABManager::IAPResult result, std::shared_ptr<StoreProduct> product,
                           std::shared_ptr<StorePurchase> purchase, bool isRestore, bool /*isPending*/) {
  using Result = OpenIABManager::IAPResult;
  engine::Log::Info("IAP PurchaseCallback");
  switch (result) {
    case Result::Successful: {
      engine::Log::Info(isRestore ? "IAP Restore Successful, sending receipt to Tessaro ..."
                                  : "IAP Purchase Successful, sending receipt to Tessaro ...");
      engine::Handle<IAP> self = this;
      TessaroHelper::SendReceiptToTessaroWithPollexProfileId(
          [self](std::shared_ptr<Response> response, std::shared_ptr<StorePurchase> purchase,
                 std::shared_ptr<StoreProduct> product) {
            if (IAP* iap = self.Get()) iap->TessaroReceiptCallback(std::move(response), std::move(purchase), std::move(product));
          },
          std::move(purchase), std::move(product), VantServicesUtility::Instance().ProfileID());
      return;
    }
    case Result::Cancelled:
      // Cancelling is the player's own choice and sends no fail tracker, unlike the two cases
      // below.
      engine::Log::Info("IAP Cancelled.");
      break;
    case Result::Deffered:
      engine::Log::Info("IAP Need parent aproval.");
      SendFailTracker(std::nullopt, std::nullopt, std::string("Deffered"));
      break;
    default:
      engine::Log::Info("IAP Purchase Failed.");
      SendFailTracker(std::nullopt, std::nullopt, std::string(OpenIABManager::ToString(result)));
      break;
  }
  OnPurchaseEnd(0, false, nullptr, nullptr, nullptr, std::nullopt);
}

void IAP::TessaroReceiptCallback(std::shared_ptr<Response> response, std::shared_ptr<StorePurchase> purchase,
                                 std::shared_ptr<StoreProduct> product) {
  // An empty answer stands in for a missing one, so the reads below and in IapRedeem need no null
  // test.
  if (!response) response = std::make_shared<Response>();
  if (response->renewal_data)
    engine::Log::Info("IAP [TessaroReceipt] Renewable data is : " + response->renewal_data->status.value_or(""));
  if (response->code_str && *response->code_str == "OK") {
    IapRedeem(std::move(response), std::move(purchase), std::move(product));
    return;
  }
  engine::Log::Info("IAP Tessaro Receip error : " + response->ToString());
  // The purchase is recorded as not validated and FinishTransaction is not called, so it stays
  // unconsumed in the store. The result is 1 and not 0, because the store did make a purchase.
  UserInventory::Instance().AddProduct(1, product, false);
  SendFailTracker(purchase ? Nullable<std::string>(purchase->sku) : std::nullopt, response->vantorel_transaction_id,
                  response->error);
  OnPurchaseEnd(1, false, nullptr, nullptr, nullptr, std::nullopt);
}

// Copies the store's and the receipt service's data into the records the game server takes.
// response is read without a test and must not be null, which TessaroReceiptCallback ensures. A
// null purchase or product is allowed and leaves its record with default values.
void IAP::IapRedeem(std::shared_ptr<Response> response, std::shared_ptr<StorePurchase> purchase,
                    std::shared_ptr<StoreProduct> product) {
  auto oneData = std::make_shared<Kestrix::BaseGame::IapOneData>();
  if (purchase) {
    oneData->itemType = purchase->itemType;
    oneData->orderId = purchase->orderId;
    oneData->packageName = purchase->packageName;
    oneData->sku = purchase->sku;
    oneData->purchaseTime = purchase->purchaseTime;
    oneData->purchaseState = purchase->purchaseState;
    oneData->developerPayload = purchase->developerPayload;
    oneData->token = purchase->token;
    oneData->originalJson = purchase->originalJson;
    oneData->signature = purchase->signature;
    oneData->appstoreName = purchase->appstoreName;
    oneData->receipt = purchase->receipt;
  }
  auto receipt = std::make_shared<Kestrix::BaseGame::IapTessaroReceipt>();
  receipt->id = response->id;
  receipt->purchaseData = response->purchase_data;
  receipt->quantity = response->quantity;
  receipt->transactionId = response->transaction_id;
  receipt->vantorelTransactionId = response->vantorel_transaction_id;
  auto storeProduct = std::make_shared<Kestrix::BaseGame::IapStoreProduct>();
  if (product) {
    storeProduct->itemtype = product->itemtype;
    storeProduct->title = product->title;
    storeProduct->tier = product->tier;
    storeProduct->currencyIso = product->currency_iso;
    storeProduct->price = product->price;
    storeProduct->description = product->description;
    storeProduct->json = product->json;
    storeProduct->formattedPrice = product->formattedPrice;
  }
  // Stays null when the answer has no renewal data, whereas the other three records are sent in
  // any case.
  std::shared_ptr<Kestrix::BaseGame::IapTessaroRenewStatus> renewStatus;
  if (response->renewal_data) {
    renewStatus = std::make_shared<Kestrix::BaseGame::IapTessaroRenewStatus>();
    renewStatus->status = response->renewal_data->status;
  }

  auto service = Service();
  auto client = service ? service->GetActionClient<Kestrix::ClientSDK::IapActionClient>() : nullptr;
  if (!client) {
    // No game server session yet: the purchase stays in the store for the next start.
    engine::Log::Error("IAP redeem error: no game server session");
    UserInventory::Instance().AddProduct(1, product, false);
    OnPurchaseEnd(1, false, nullptr, nullptr, nullptr, std::nullopt);
    return;
  }
  // The lambda shares ownership of response, purchase and product, which keeps them alive until
  // the server answers; OnRedeemAnswer needs them to consume the purchase and to report it.
  engine::Handle<IAP> self = this;
  client->Redeem(storeProduct, oneData, receipt, renewStatus,
                 [self, response, purchase, product](const NetActionCallbackContext& context) {
                   if (IAP* iap = self.Get()) iap->OnRedeemAnswer(context, response, purchase, product);
                 });
}

void IAP::OnRedeemAnswer(const NetActionCallbackContext& context, std::shared_ptr<Response> response,
                         std::shared_ptr<StorePurchase> purchase, std::shared_ptr<StoreProduct> product) {
  OpenIABManager* store = openIAB_.Get();
  if (context.Success()) {
    engine::Log::Info("IAP redeem success!");
    UserInventory::Instance().AddProduct(1, product, true);
    // Consumed only now that the server has accepted the redeem. Done earlier, a failed redeem
    // would leave nothing in the store to bring the purchase back. It does not wait for the claim,
    // which works with the server's message alone.
    if (store) store->FinishTransaction(purchase, product);
    // The cast gives null both for an absent result and for one of another type.
    auto message = std::dynamic_pointer_cast<PlayerMessage>(context.ActionResult());
    if (!message) {
      // Redeemed and consumed, but there is no message to claim the items with.
      OnPurchaseEnd(1, false, nullptr, nullptr, nullptr, std::nullopt);
      return;
    }
    const std::string msgId = message->msgId.value_or("");
    engine::Log::Info(engine::text::Format("IAP message {0}   itemsCount:{1}", msgId, ItemCount(*message)));
    auto service = Service();
    auto messages = service ? service->GetActionClient<Kestrix::ClientSDK::PlayerMessageActionClient>() : nullptr;
    // The rewards are read from the message of the redeem, which the lambda keeps alive, and not
    // from the answer to the claim. A message without attached items reports an empty list, so the
    // callback can tell a valid purchase without items from a failure, which reports none.
    engine::Handle<IAP> self = this;
    auto claimed =
        messages ? messages->RunMessageAction(
                       msgId,
                       [self, message, response, purchase, product](const NetActionCallbackContext& claim) {
                         IAP* iap = self.Get();
                         if (!iap) return;
                         if (claim.Success())
                           iap->OnPurchaseEnd(1, true, product, purchase, response,
                                              message->attachedItems ? *message->attachedItems : Rewards{});
                         else
                           iap->OnPurchaseEnd(1, false, nullptr, nullptr, nullptr, std::nullopt);
                       })
                 : std::nullopt;
    // A message that is not pending (claimed already) is refused without a callback.
    if (!claimed) OnPurchaseEnd(1, false, nullptr, nullptr, nullptr, std::nullopt);
    return;
  }
  // The server already knows this transaction, so another redeem would be refused again. Finishing
  // it stops the purchase from coming back at each start. Nothing was granted on this road, so
  // vaild is false.
  if (context.ErrorCode() == static_cast<int32_t>(Kestrix::BaseGame::IapExceptionCode::TransactionIdDuplicate)) {
    if (store) store->FinishTransaction(purchase, product);
    OnPurchaseEnd(1, false, nullptr, nullptr, nullptr, std::nullopt);
    return;
  }
  engine::Log::Error("IAP redeem error: " + context.DebugErrorMessage().value_or(""));
  // After other errors the purchase is left unconsumed, and the next start can try the redeem
  // again.
  UserInventory::Instance().AddProduct(1, product, false);
  OnPurchaseEnd(1, false, nullptr, nullptr, nullptr, std::nullopt);
}

void IAP::HandleRemoteServiceEvent(const void* /*sender*/, RemoteManager::RemoteServiceEvent& event) {
  if (event.message != Kestrix::ClientSDK::RemoteServiceMessageCommandConst::SyncPlayerMessage) return;
  // The pointer form of any_cast gives null for a body of another type instead of throwing.
  const auto* list = std::any_cast<Kestrix::ClientSDK::PlayerMessageList>(&event.body);
  if (!list) return;
  // Held for the whole loop, so the search for duplicates and the append see the same queue.
  // Claims are left to Update, which keeps server calls out of the lock.
  std::lock_guard<std::mutex> lock(pendingLock);
  for (const auto& message : *list) {
    if (!message || message->msgCategory != kIapRedeemCategory) continue;
    bool queued = false;
    // The search covers messages appended earlier in this loop. With A queued and a list of A, B,
    // B, only the first B is added. A message that Update has already taken out is not found here
    // and can be queued again by a later event.
    for (const auto& pending : pendingIapRedeemMessages) queued = queued || pending->msgId == message->msgId;
    if (!queued) pendingIapRedeemMessages.push_back(message);
  }
}

size_t IAP::PendingIapRedeemMessageCount() const {
  std::lock_guard<std::mutex> lock(pendingLock);
  return pendingIapRedeemMessages.size();
}

void IAP::Update() {
  // The oldest message is taken out under the lock and claimed after its release. std::mutex is
  // not recursive, so a claim that led back to HandleRemoteServiceEvent within the lock would
  // block for ever.
  std::shared_ptr<PlayerMessage> message;
  {
    std::lock_guard<std::mutex> lock(pendingLock);
    if (pendingIapRedeemMessages.empty()) return;
    message = pendingIapRedeemMessages.front();
    pendingIapRedeemMessages.erase(pendingIapRedeemMessages.begin());
  }
  const std::string msgId = message->msgId.value_or("");
  engine::Log::Info(engine::text::Format("Replay IAP message {0}   itemsCount:{1}", msgId, ItemCount(*message)));
  auto service = Service();
  // No callback is passed: no purchase waits for a replayed message, and the pending finish
  // callback must not be fired by it.
  if (auto messages = service ? service->GetActionClient<Kestrix::ClientSDK::PlayerMessageActionClient>() : nullptr)
    messages->RunMessageAction(msgId);
}

}  // namespace Lanternfall::Platform
