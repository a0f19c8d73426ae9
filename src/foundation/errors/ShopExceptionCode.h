#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// Codes of the shop range (0x18001 on).
enum class ShopExceptionCode : int32_t {
  Unkonwn = 0x18001,
  PromotionPackTypeInvalid = 0x18002,
  PromotionPackNull = 0x18003,
  PromotionPackInvalid = 0x18004,
  PromotionPackActiveStatusInvalid = 0x18005,
};

}  // namespace Kestrix::BaseGame
