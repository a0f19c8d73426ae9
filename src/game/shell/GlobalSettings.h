#pragma once

namespace Lanternfall {

class GlobalSettings {
 public:
  // Sharing is off in this game; its entry points skip themselves.
  static constexpr bool EnableShare = false;
};

}  // namespace Lanternfall
