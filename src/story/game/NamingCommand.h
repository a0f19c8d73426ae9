#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "localization/manager/LocalizableString.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Lanternfall {

// What the player and pet name commands share: the name box, then a
// two-option confirmation (accept, or type again); an accepted name goes to
// the player data, and the story goes on once it is taken.
class NamingCommand : public Framework::Command {
 public:
  static constexpr float kOptionInterval = 0.2f;
  static constexpr float kSettleSeconds = 0.5f;
  static constexpr float kSelectDuration = 0.8f;
  static constexpr float kHomeDelay = 1.0f;

  // Accept, then re-create; {0} is the typed name.
  std::vector<Framework::LocalizableString> choiceTexts;
  // The prompt of the name box.
  Framework::LocalizableString nameText;

  void OnEnter() override { OpenNameBox(); }
  engine::Color GetButtonColor() const override { return engine::Color32(255, 135, 30, 255).ToColor(); }
  bool GetBlock() const override { return true; }

  // The steps, in the order they come.
  void OpenNameBox();
  void OnNameEntered(const std::string& name);
  bool OnChoice(int index);
  void OnNameTaken(bool taken);

 protected:
  NamingCommand(std::string acceptId, std::string recreateId, std::string promptId);
  NamingCommand(const NamingCommand& other) = default;

  virtual std::string& enteredName() = 0;
  // Hands the name to the player data; onTaken runs once with whether it took it.
  virtual void SendName(const std::string& name, std::function<void(bool)> onTaken) = 0;

 private:
  engine::Routine ShowConfirmation(std::string name);
};

}  // namespace Lanternfall
