#pragma once
#include <cstdint>
#include <functional>

namespace Kestrix::ClientSDK {

// The game's error alert, supplied by the app flow at start-up: it shows the
// alert for the code and runs retry (may be empty) when the player presses its
// button.
class IErrorHandler {
 public:
  virtual ~IErrorHandler() = default;
  virtual void ErrorHandle(int32_t code, std::function<void()> retry) = 0;
};

}  // namespace Kestrix::ClientSDK
