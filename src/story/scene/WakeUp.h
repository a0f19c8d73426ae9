#pragma once
#include <string>

#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Framework {

// Opens the player's eyes on the scene through the eye-lid overlay and goes
// on once they are open.
class WakeUp : public Command {
 public:
  WakeUp() = default;
  WakeUp(const WakeUp& other) = default;

  void OnEnter() override;
  std::string GetSummary() const override { return "Eyes Open"; }
  engine::Color GetButtonColor() const override { return engine::Color32(155, 89, 182, 255).ToColor(); }

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>&) {}
};

}  // namespace Framework
