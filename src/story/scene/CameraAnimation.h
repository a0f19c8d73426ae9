#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Framework {

// Plays a camera animation clip on the main camera in place of its default
// state's clip, and goes on after the duration when it blocks.
class CameraAnimation : public Command {
 public:
  static constexpr const char* defaultClip = "DefaultCameraAnimation";

  CameraAnimation() = default;
  CameraAnimation(const CameraAnimation& other) = default;

  // Negative: the clip's length (0 without a clip); positive but shorter than
  // the clip: raised to its length; 0 stays 0.
  static float AdjustedDuration(float durationTime, const engine::AnimationClip* clip);

  void OnEnter() override;
  std::string GetSummary() const override;
  std::string GetError() const override;
  engine::Color GetButtonColor() const override;
  bool GetBlock() const override { return block; }

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("durationTime", &CameraAnimation::durationTime).Field("block", &CameraAnimation::block);
  }

  std::shared_ptr<engine::AnimationClip> animationClip;
  float durationTime = 1;
  bool block = false;
};

}  // namespace Framework
