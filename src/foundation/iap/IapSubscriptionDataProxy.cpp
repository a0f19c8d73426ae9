/*
 * Forwards subscription queries and updates to the IapSubscriptionData it holds and supplies a
 * fixed answer when it holds none. The proxy starts with an empty record, and AssignGameData swaps
 * in another or leaves the pointer null, so the methods that read the pointer test it first. Two
 * methods work on a subscription passed in by the caller and never touch the held record.
 */
#include "foundation/iap/IapSubscriptionDataProxy.h"

namespace Kestrix::BaseGame {

void IapSubscriptionDataProxy::AssignGameData(std::shared_ptr<GameData> gameData) {
  // The cast yields null for a null argument as well as for another class. Either way the previous
  // record is dropped, not kept.
  subscriptionData = std::dynamic_pointer_cast<IapSubscriptionData>(std::move(gameData));
}

std::shared_ptr<IapSubscription> IapSubscriptionDataProxy::GetIapSubscription(
    const Nullable<std::string>& bundleId) const {
  return subscriptionData ? subscriptionData->GetIapSubscription(bundleId) : nullptr;
}

std::shared_ptr<IapSubscriptionTransaction> IapSubscriptionDataProxy::GetLatestTransaction(
    const Nullable<std::string>& bundleId) const {
  return subscriptionData ? subscriptionData->GetLatestTransaction(bundleId) : nullptr;
}

bool IapSubscriptionDataProxy::IsExpired(const Nullable<std::string>& bundleId, int64_t nowServerTime) const {
  // No record counts as expired, so IsActived, which negates this result, reports false for it.
  return !subscriptionData || subscriptionData->IsExpired(bundleId, nowServerTime);
}

bool IapSubscriptionDataProxy::IsActived(const Nullable<std::string>& bundleId, int64_t nowServerTime) const {
  return !IsExpired(bundleId, nowServerTime);
}

bool IapSubscriptionDataProxy::GetAutoRenewing(const Nullable<std::string>& bundleId) const {
  return subscriptionData && subscriptionData->GetAutoRenewing(bundleId);
}

Nullable<std::string> IapSubscriptionDataProxy::GetRenewStatus(const Nullable<std::string>& bundleId) const {
  // The fallback is a real status text, not none, so callers can compare it like any other status.
  if (!subscriptionData) return std::string(IapSubscriptionData::NoSubscriptionStatus);
  return subscriptionData->GetRenewStatus(bundleId);
}

int64_t IapSubscriptionDataProxy::GetRevision() const {
  return subscriptionData ? subscriptionData->GetRevision() : 0;
}

std::shared_ptr<IapSubscription> IapSubscriptionDataProxy::NewSubscription(const Nullable<std::string>& bundleId) {
  return subscriptionData ? subscriptionData->NewSubscription(bundleId) : nullptr;
}

std::shared_ptr<IapSubscription> IapSubscriptionDataProxy::NewOrGetIapSubscription(
    const Nullable<std::string>& bundleId) {
  return subscriptionData ? subscriptionData->NewOrGetIapSubscription(bundleId) : nullptr;
}

std::shared_ptr<IapSubscriptionTransaction> IapSubscriptionDataProxy::GetIapSubscriptionTransaction(
    const std::shared_ptr<IapSubscription>& subscription, const Nullable<std::string>& store) const {
  // A static call: it works even while the proxy holds no record.
  return IapSubscriptionData::GetIapSubscriptionTransaction(subscription, store);
}

std::shared_ptr<IapSubscriptionTransaction> IapSubscriptionDataProxy::ApplySubscriptionUpdate(
    const Nullable<std::string>& bundleId, const std::shared_ptr<IapSubscriptionTransaction>& transaction) {
  // Without a record nothing is applied, and null is the only sign of that.
  return subscriptionData ? subscriptionData->ApplySubscriptionUpdate(bundleId, transaction) : nullptr;
}

std::shared_ptr<IapSubscriptionTransaction> IapSubscriptionDataProxy::ApplySubscriptionTransactionUpdate(
    const std::shared_ptr<IapSubscription>& subscription, const std::shared_ptr<IapSubscriptionTransaction>& update) {
  // Acts on the given subscription directly, with no lookup by bundle id.
  return IapSubscriptionData::ApplySubscriptionTransactionUpdate(subscription, update);
}

}  // namespace Kestrix::BaseGame
