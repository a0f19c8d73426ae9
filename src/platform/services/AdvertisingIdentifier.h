#pragma once
#include <functional>
#include <string>

namespace Lanternfall::Platform {

// The platform's advertising identifier, asked for asynchronously as a phone
// answers it: the device facts' identifier, or an error text when the device
// has none.
class AdvertisingIdentifier {
 public:
  using Callback = std::function<void(const std::string& identifier, bool trackingEnabled, const std::string& error)>;
  static constexpr const char* kNoIdentifier = "no advertising identifier on this device";

  // Answers on the main thread in a later frame.
  static void Request(Callback callback);
};

}  // namespace Lanternfall::Platform
