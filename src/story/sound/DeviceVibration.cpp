/*
 * Vibrates the device as often as its type asks, in a routine of its own, so the story goes on
 * without waiting.
 */
#include "story/sound/DeviceVibration.h"

#include "engine/routine/Waits.h"
#include "engine/text/Format.h"
#include "foundation/util/device/VibrationManager.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::DeviceVibration, Framework::Command);

int DeviceVibration::Repeats(VibrationType type) {
  switch (type) {
    case VibrationType::Peek:
    case VibrationType::Pop:
      return 1;
    case VibrationType::Thrice:
      return 3;
  }
  // Reached by a value outside the enum; the loop in Vibrate then runs zero times.
  return 0;
}

void DeviceVibration::OnEnter() {
  StartRoutine(Vibrate(Repeats(m_VibrationType)));
  Continue();
}

engine::Routine DeviceVibration::Vibrate(int times) {
  for (int i = 0; i < times; ++i) {
    Utils::VibrationManager::Vibrate();
    // The pause follows the last vibration too, so Thrice takes 3 x 0.5 = 1.5 s.
    co_await engine::WaitForSeconds(kPause);
  }
}

std::string DeviceVibration::GetSummary() const {
  const char* names[] = {"Peek", "Pop", "Thrice"};
  const int index = static_cast<int>(m_VibrationType);
  // A value without a name is shown as its number: 7 gives "Vibrate the device 7!".
  const std::string name = index >= 0 && index < 3 ? names[index] : std::to_string(index);
  return engine::text::Format("Vibrate the device {0}!", name);
}

engine::Color DeviceVibration::GetButtonColor() const { return engine::Color32(22, 160, 133, 255).ToColor(); }

}  // namespace Framework
