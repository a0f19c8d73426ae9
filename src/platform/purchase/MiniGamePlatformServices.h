#pragma once

namespace Lanternfall::Platform {

// Gives the card game its rewarded videos and its "mini_game" tracker.
class MiniGamePlatformServices {
 public:
  static void Install();
};

}  // namespace Lanternfall::Platform
