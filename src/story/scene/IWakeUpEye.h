#pragma once
#include <functional>
#include <memory>

namespace Framework {

// The eye-lid overlay that opens the player's eyes on the scene. The overlay
// installs itself here; until then a stand-in ends its sequence at once.
class IWakeUpEye {
 public:
  virtual ~IWakeUpEye() = default;
  // Activates the overlay and plays the wake-up; onOpened runs once the eyes are open.
  virtual void PlayWakeUp(std::function<void()> onOpened) = 0;

  // The installed overlay, else the stand-in.
  static IWakeUpEye& GetInstance();
  // Null restores the stand-in.
  static void Install(std::shared_ptr<IWakeUpEye> eye);
};

}  // namespace Framework
