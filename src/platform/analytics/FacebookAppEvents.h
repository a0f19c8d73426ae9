#pragma once

namespace Lanternfall::Platform {

// The app-events service of the social network: no kit here, so starting it
// only notes that it was started.
class FacebookAppEvents {
 public:
  static void Init() { initialized() = true; }
  static bool IsInitialized() { return initialized(); }

 private:
  static bool& initialized() {
    static bool on = false;
    return on;
  }
};

}  // namespace Lanternfall::Platform
