#pragma once

namespace Lanternfall::UI {

// The input gate as the screens ask it: requests take effect at the end of
// the frame, the last one of a frame winning.
class ScreenInput {
 public:
  static void DisableInput();
  static void EnableInput();
};

}  // namespace Lanternfall::UI
