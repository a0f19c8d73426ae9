#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// Bits of ActionResponse::NotificationFlags: what changed on the server.
enum class PlayerNotificationFlags : int64_t {
  NewPlayerMessage = 1,
  NewBroadCastMessage = 2,
  NewGameConfiguration = 4,
  NewLiveEventConfig = 8,
  NewTag = 16,
  NewShopData = 32,
  NewIapSubscription = 64,
  NewClubMessage = 4096,
};

}  // namespace Kestrix::BaseGame
