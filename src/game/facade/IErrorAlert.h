#pragma once
#include <cstdint>
#include <functional>

namespace Lanternfall::Data {

// The app flow's error alert: shows the alert for the code and runs action
// (may be empty) when the player presses its button.
class IErrorAlert {
 public:
  virtual ~IErrorAlert() = default;
  virtual void ErrorHandle(int32_t code, std::function<void()> action) = 0;
};

}  // namespace Lanternfall::Data
