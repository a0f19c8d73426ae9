#pragma once
#include "engine/routine/Routine.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Harborlight {

// The end of a phone call: the story waits a second of game time.
class PhoneEnds : public Framework::Command {
 public:
  static constexpr float kWaitSeconds = 1.0f;

  float m_waitTimer = 0;

  void OnEnter() override;
  std::string GetSummary() const override { return "Phone call Ends"; }
  engine::Color GetButtonColor() const override { return engine::Color32(255, 135, 30, 255).ToColor(); }

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>&) {}

 private:
  engine::Routine CountDown();
};

}  // namespace Harborlight
