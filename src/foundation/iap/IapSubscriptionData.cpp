/*
 * Answers questions about the player's subscriptions and merges transaction updates into them. The
 * queries all go through GetLatestTransaction, which picks one transaction of a bundle by its
 * effective expiry. An update takes the other path: find or create the bundle's subscription, find
 * the transaction of the same store, then add, replace or merge it. Returned pointers share the
 * stored objects, so writing through them changes the player data. Merging leaves Revision
 * unchanged.
 */
#include "foundation/iap/IapSubscriptionData.h"

#include <algorithm>

namespace Kestrix::BaseGame {

std::shared_ptr<IapSubscription> IapSubscriptionData::GetIapSubscription(const Nullable<std::string>& bundleId) const {
  if (!Subscriptions) return nullptr;
  for (const auto& subscription : *Subscriptions)
    if (subscription && subscription->BundleId == bundleId) return subscription;
  return nullptr;
}

std::shared_ptr<IapSubscriptionTransaction> IapSubscriptionData::GetLatestTransaction(
    const Nullable<std::string>& bundleId) const {
  auto subscription = GetIapSubscription(bundleId);
  if (!subscription || !subscription->Transactions) return nullptr;
  std::shared_ptr<IapSubscriptionTransaction> best;
  // Starting at 0 with a strict comparison means a transaction with no positive expiry is never
  // chosen. Expiries 500, 0, 900, 900 select the third entry.
  int64_t bestExpiry = 0;
  for (const auto& transaction : *subscription->Transactions) {
    if (!transaction) continue;
    int64_t expiry = transaction->GetExpiresTime();
    if (expiry > bestExpiry) {
      best = transaction;
      bestExpiry = expiry;
    }
  }
  return best;
}

bool IapSubscriptionData::IsExpired(const Nullable<std::string>& bundleId, int64_t nowServerTime) const {
  auto latest = GetLatestTransaction(bundleId);
  // No usable transaction counts as expired, so a bundle whose transactions all have expiry 0 is
  // expired at any time.
  return !latest || latest->IsExpired(nowServerTime);
}

bool IapSubscriptionData::IsActived(const Nullable<std::string>& bundleId, int64_t nowServerTime) const {
  return !IsExpired(bundleId, nowServerTime);
}

bool IapSubscriptionData::GetAutoRenewing(const Nullable<std::string>& bundleId) const {
  auto latest = GetLatestTransaction(bundleId);
  // Reads the flag of the latest transaction only and does not check the time, so an expired
  // subscription can still answer true.
  return latest && latest->AutoRenewing;
}

Nullable<std::string> IapSubscriptionData::GetRenewStatus(const Nullable<std::string>& bundleId) const {
  auto latest = GetLatestTransaction(bundleId);
  return latest ? latest->Status : Nullable<std::string>(NoSubscriptionStatus);
}

// Appends without looking for an existing entry, and the lookup at the end returns the first
// match. Call it only when the bundle id is absent, as NewOrGetIapSubscription does; otherwise the
// older entry comes back instead of the new one.
std::shared_ptr<IapSubscription> IapSubscriptionData::NewSubscription(const Nullable<std::string>& bundleId) {
  if (!Subscriptions) Subscriptions.emplace();
  auto subscription = std::make_shared<IapSubscription>();
  subscription->BundleId = bundleId;
  Subscriptions->push_back(subscription);
  return GetIapSubscription(bundleId);
}

std::shared_ptr<IapSubscription> IapSubscriptionData::NewOrGetIapSubscription(const Nullable<std::string>& bundleId) {
  auto existing = GetIapSubscription(bundleId);
  return existing ? existing : NewSubscription(bundleId);
}

std::shared_ptr<IapSubscriptionTransaction> IapSubscriptionData::GetIapSubscriptionTransaction(
    const std::shared_ptr<IapSubscription>& subscription, const Nullable<std::string>& store) {
  if (!subscription || !subscription->Transactions) return nullptr;
  const auto& list = *subscription->Transactions;
  // Searches from the back so that the newest entry of a store wins: with stores A, B, A, asking
  // for A gives the third entry.
  auto found = std::find_if(list.rbegin(), list.rend(),
                            [&](const auto& transaction) { return transaction && transaction->Store == store; });
  return found == list.rend() ? nullptr : *found;
}

std::shared_ptr<IapSubscriptionTransaction> IapSubscriptionData::ApplySubscriptionUpdate(
    const Nullable<std::string>& bundleId, const std::shared_ptr<IapSubscriptionTransaction>& transaction) {
  // A reply without a transaction must not leave an empty subscription behind.
  if (!transaction) return nullptr;
  return ApplySubscriptionTransactionUpdate(NewOrGetIapSubscription(bundleId), transaction);
}

namespace {

// The wire fields of a transaction, taken whole from an update.
void AssignTransaction(IapSubscriptionTransaction& stored, const IapSubscriptionTransaction& update) {
  // Used for new and for replaced transactions. It overwrites every field, so times can also move
  // backward here, unlike in the merge of the same transaction.
  stored.Store = update.Store;
  stored.Status = update.Status;
  stored.AutoRenewing = update.AutoRenewing;
  stored.TransactionId = update.TransactionId;
  stored.CreateTime = update.CreateTime;
  stored.PurchaseTime = update.PurchaseTime;
  stored.ExpiresTime = update.ExpiresTime;
  stored.ValidateTime = update.ValidateTime;
  stored.ValidatedTime = update.ValidatedTime;
}

}  // namespace

std::shared_ptr<IapSubscriptionTransaction> IapSubscriptionData::ApplySubscriptionTransactionUpdate(
    const std::shared_ptr<IapSubscription>& subscription, const std::shared_ptr<IapSubscriptionTransaction>& update) {
  if (!subscription || !update) return nullptr;
  auto stored = GetIapSubscriptionTransaction(subscription, update->Store);
  if (!stored) {
    // A copy, so that the caller's update object never aliases the player data.
    stored = std::make_shared<IapSubscriptionTransaction>();
    AssignTransaction(*stored, *update);
    // The list may be null in loaded data, and it must exist before push_back dereferences it.
    if (!subscription->Transactions) subscription->Transactions.emplace();
    subscription->Transactions->push_back(stored);
    return stored;
  }

  // The transaction id decides between replacing and merging. Keeping the larger times across two
  // purchases would give the new one the old one's expiry.
  if (stored->TransactionId != update->TransactionId) {
    // Another purchase replaced this store's transaction.
    AssignTransaction(*stored, *update);
    return stored;
  }

  // The same transaction: updates may arrive out of date, so times only move forward.
  stored->AutoRenewing = update->AutoRenewing;
  // Status and the renewal flag have no order to compare, so the update's values are taken as they
  // come. CreateTime and the ids stay as stored.
  stored->Status = update->Status;
  // Zero means the update has no purchase time, so the known one is kept; any other value replaces
  // it, even an earlier one.
  if (update->PurchaseTime != 0) stored->PurchaseTime = update->PurchaseTime;
  // With 900 stored, an update of 700 leaves 900 and one of 1200 raises it to 1200.
  stored->ExpiresTime = std::max(stored->ExpiresTime, update->ExpiresTime);
  stored->ValidateTime = std::max(stored->ValidateTime, update->ValidateTime);
  stored->ValidatedTime = std::max(stored->ValidatedTime, update->ValidatedTime);
  // Runs after both maximums, so it sees the merged values: 0 and 50 become 50 and 50, while a
  // ValidateTime that is already set is left alone.
  if (stored->ValidateTime == 0 && stored->ValidatedTime != 0) stored->ValidateTime = stored->ValidatedTime;
  return stored;
}

}  // namespace Kestrix::BaseGame
