#pragma once

namespace engine {

// The size in pixels of what the frame is drawn into: the window, or the picture
// when headless. The renderer sets it; a camera without a target texture reads it.
class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

}  // namespace engine
