#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/world/GameData.h"
#include "foundation/iap/IapSubscription.h"
#include "foundation/iap/IapSubscriptionTransaction.h"

namespace Kestrix::BaseGame {

// The player's subscriptions (player data under "IapSubscription"). The queries and
// the merge of transaction updates live here so that the proxy only forwards.
// Bundle ids and stores compare as exact texts. Nothing here throws: a missing
// subscription or transaction answers expired, not auto-renewing, "NOSUBSCRIPTION" or null.
class IapSubscriptionData : public GameData {
 public:
  static constexpr const char* NoSubscriptionStatus = "NOSUBSCRIPTION";

  int64_t Revision = 0;
  Nullable<std::vector<std::shared_ptr<IapSubscription>>> Subscriptions =
      std::vector<std::shared_ptr<IapSubscription>>();
  int64_t FixVersion = 0;

  // The first subscription of that bundle id, or null.
  std::shared_ptr<IapSubscription> GetIapSubscription(const Nullable<std::string>& bundleId) const;
  // The transaction with the strictly greatest positive effective expiry (ties keep
  // the earlier one), or null.
  std::shared_ptr<IapSubscriptionTransaction> GetLatestTransaction(const Nullable<std::string>& bundleId) const;
  bool IsExpired(const Nullable<std::string>& bundleId, int64_t nowServerTime) const;
  bool IsActived(const Nullable<std::string>& bundleId, int64_t nowServerTime) const;
  bool GetAutoRenewing(const Nullable<std::string>& bundleId) const;
  Nullable<std::string> GetRenewStatus(const Nullable<std::string>& bundleId) const;
  int64_t GetRevision() const { return Revision; }

  std::shared_ptr<IapSubscription> NewSubscription(const Nullable<std::string>& bundleId);
  std::shared_ptr<IapSubscription> NewOrGetIapSubscription(const Nullable<std::string>& bundleId);

  // The last transaction of the subscription for that store, or null.
  static std::shared_ptr<IapSubscriptionTransaction> GetIapSubscriptionTransaction(
      const std::shared_ptr<IapSubscription>& subscription, const Nullable<std::string>& store);

  // Merges one update into the bundle's subscription (created when missing) and
  // returns the stored transaction. A null update changes nothing and answers null.
  std::shared_ptr<IapSubscriptionTransaction> ApplySubscriptionUpdate(
      const Nullable<std::string>& bundleId, const std::shared_ptr<IapSubscriptionTransaction>& transaction);
  static std::shared_ptr<IapSubscriptionTransaction> ApplySubscriptionTransactionUpdate(
      const std::shared_ptr<IapSubscription>& subscription, const std::shared_ptr<IapSubscriptionTransaction>& update);
};

}  // namespace Kestrix::BaseGame
