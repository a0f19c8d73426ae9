#pragma once
#include "story/game/NamingCommand.h"

namespace Lanternfall {

// Asks the player's name in the say box and, once confirmed, stores it.
class EnterPlayerName : public NamingCommand {
 public:
  EnterPlayerName() : NamingCommand("CREAT_NAME_PLAYER_ACCEPT", "CREAT_NAME_PLAYER_RECREATE", "CREAT_NAME_PLAYER") {}
  EnterPlayerName(const EnterPlayerName& other) = default;

  std::string enteredPlayerName;

  std::string GetSummary() const override { return "Show player naming box"; }

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>&) {}

 protected:
  std::string& enteredName() override { return enteredPlayerName; }
  void SendName(const std::string& name, std::function<void(bool)> onTaken) override;
};

}  // namespace Lanternfall
