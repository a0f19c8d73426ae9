#pragma once
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Lanternfall {

// Marks where a secret scene begins: the story halts on it until the player
// leaves the episode.
class SecretSceneStart : public Framework::Command {
 public:
  void OnEnter() override {}
  engine::Color GetButtonColor() const override { return {0, 1, 1, 1}; }

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>&) {}
};

}  // namespace Lanternfall
