#pragma once

namespace engine {

// The display's current resolution in pixels, as the platform reports it (the
// window on every resize; headless runs and tests set it). A minimised window
// reports 0 x 0. Main thread only.
class Screen {
 public:
  static int width();
  static int height();
  // Negative sizes are taken as 0.
  static void SetResolution(int width, int height);
};

}  // namespace engine
