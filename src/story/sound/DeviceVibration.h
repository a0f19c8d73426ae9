#pragma once
#include <string>

#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Framework {

// Vibrates the device (when the player allows it) while the story goes on.
class DeviceVibration : public Command {
 public:
  enum class VibrationType : int32_t { Peek = 0, Pop = 1, Thrice = 2 };
  static constexpr float kPause = 0.5f;

  DeviceVibration() = default;
  DeviceVibration(const DeviceVibration& other) = default;

  VibrationType vibrationType() const { return m_VibrationType; }
  // Peek and Pop once, Thrice three times, any other value none.
  static int Repeats(VibrationType type);

  void OnEnter() override;
  std::string GetSummary() const override;
  engine::Color GetButtonColor() const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("m_VibrationType", &DeviceVibration::m_VibrationType);
  }

 private:
  engine::Routine Vibrate(int times);

  VibrationType m_VibrationType = VibrationType::Peek;
};

}  // namespace Framework
