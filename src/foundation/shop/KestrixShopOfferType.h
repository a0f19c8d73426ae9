#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// Travels as its number, so InGameItem and SecondaryShopOffer are one value on the wire.
enum class KestrixShopOfferType : int32_t {
  IAP = 0,
  InGameItem = 1,
  LoserPack = 2,
  LevelPack = 3,
  Subscription = 4,
  SecondaryShopOffer = 1,
};

}  // namespace Kestrix::BaseGame
