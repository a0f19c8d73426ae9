#pragma once
#include <string>
#include <string_view>

namespace Kestrix::BaseGame {

// The device hash of the login token.
class DeviceIdObfuscation {
 public:
  static std::string Generate(std::string_view deviceId, std::string_view key);
};

}  // namespace Kestrix::BaseGame
