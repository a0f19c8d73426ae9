#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/world/DataProxy.h"
#include "foundation/iap/IapSubscriptionData.h"

namespace Kestrix::BaseGame {

// Typed access to the player's subscriptions (key "IapSubscription"). The rules
// are the record's; the proxy answers their defaults while it holds no record.
class IapSubscriptionDataProxy : public DataProxy {
 public:
  static constexpr const char* DefaultProxyTypeKey = "IapSubscription";

  // Keeps an IapSubscriptionData; a record of another class leaves the proxy without data.
  void AssignGameData(std::shared_ptr<GameData> gameData) override;
  std::shared_ptr<GameData> GetGameData() const override { return subscriptionData; }
  Nullable<std::string> GetDefaultTypeKey() const override { return std::string(DefaultProxyTypeKey); }

  std::shared_ptr<IapSubscription> GetIapSubscription(const Nullable<std::string>& bundleId) const;
  std::shared_ptr<IapSubscriptionTransaction> GetLatestTransaction(const Nullable<std::string>& bundleId) const;
  bool IsExpired(const Nullable<std::string>& bundleId, int64_t nowServerTime) const;
  bool IsActived(const Nullable<std::string>& bundleId, int64_t nowServerTime) const;
  bool GetAutoRenewing(const Nullable<std::string>& bundleId) const;
  Nullable<std::string> GetRenewStatus(const Nullable<std::string>& bundleId) const;
  int64_t GetRevision() const;

  std::shared_ptr<IapSubscription> NewSubscription(const Nullable<std::string>& bundleId);
  std::shared_ptr<IapSubscription> NewOrGetIapSubscription(const Nullable<std::string>& bundleId);
  std::shared_ptr<IapSubscriptionTransaction> GetIapSubscriptionTransaction(
      const std::shared_ptr<IapSubscription>& subscription, const Nullable<std::string>& store) const;
  // Changes the local record only; saving is the caller's.
  std::shared_ptr<IapSubscriptionTransaction> ApplySubscriptionUpdate(
      const Nullable<std::string>& bundleId, const std::shared_ptr<IapSubscriptionTransaction>& transaction);
  std::shared_ptr<IapSubscriptionTransaction> ApplySubscriptionTransactionUpdate(
      const std::shared_ptr<IapSubscription>& subscription, const std::shared_ptr<IapSubscriptionTransaction>& update);

 private:
  std::shared_ptr<IapSubscriptionData> subscriptionData = std::make_shared<IapSubscriptionData>();
};

}  // namespace Kestrix::BaseGame
