#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// Values 0 and 1 have two names each; they are written "Apple" and "GooglePlay".
enum class AccountServicePlatform : int32_t {
  AppleGameCenter = 0,
  Apple = 0,
  GooglePlayGame = 1,
  GooglePlay = 1,
  Facebook = 2,
  WeChat = 3,
  Weibo = 4,
};

}  // namespace Kestrix::BaseGame
