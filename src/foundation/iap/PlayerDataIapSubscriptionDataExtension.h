#pragma once
#include <memory>

#include "foundation/iap/IapSubscriptionDataProxy.h"
#include "foundation/world/PlayerData.h"

namespace Kestrix::BaseGame {

struct PlayerDataIapSubscriptionDataExtension {
  // The player data's proxy under "IapSubscription"; null when it is of another class.
  static std::shared_ptr<IapSubscriptionDataProxy> GetIapSubscription(const PlayerData& playerData) {
    return playerData.GetDataProxy<IapSubscriptionDataProxy>(IapSubscriptionDataProxy::DefaultProxyTypeKey);
  }
};

}  // namespace Kestrix::BaseGame
