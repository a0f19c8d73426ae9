#pragma once
#include <string>

#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Framework {

// Shakes the main camera. Superseded by CameraAnimation; stored stories still use it.
class ScreenShake : public Command {
 public:
  ScreenShake() = default;
  ScreenShake(const ScreenShake& other) = default;

  void OnEnter() override;
  std::string GetSummary() const override;
  engine::Color GetButtonColor() const override;
  bool GetBlock() const override { return block; }

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("shakeTime", &ScreenShake::shakeTime).Field("block", &ScreenShake::block);
  }

  float shakeTime = 1;
  bool block = false;
};

}  // namespace Framework
