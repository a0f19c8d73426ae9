/*
 * Numbers the device platforms differently from AccountServicePlatform: Apple is 5 here and 0
 * there.
 */
#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

enum class DevicePlatform : int32_t {
  None = 0,
  Any = 1,
  Agent = 2,
  Windows = 3,
  Mac = 4,
  Apple = 5,
  GooglePlay = 6,
  WeChat = 7,
  Max = 8,
};

}  // namespace Kestrix::BaseGame
