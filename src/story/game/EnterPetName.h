#pragma once
#include "story/game/NamingCommand.h"

namespace Lanternfall {

// Asks the pet's name in the say box and, once confirmed, stores it.
class EnterPetName : public NamingCommand {
 public:
  EnterPetName() : NamingCommand("CREAT_NAME_PET_ACCEPT", "CREAT_NAME_PET_RECREATE", "CREAT_NAME_PET") {}
  EnterPetName(const EnterPetName& other) = default;

  std::string enteredPetName;

  std::string GetSummary() const override { return "Show pet naming box"; }

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>&) {}

 protected:
  std::string& enteredName() override { return enteredPetName; }
  void SendName(const std::string& name, std::function<void(bool)> onTaken) override;
};

}  // namespace Lanternfall
