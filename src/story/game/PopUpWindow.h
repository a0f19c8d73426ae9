#pragma once
#include <string>

#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

// Opens a named popup and goes on when it closes; a popup that may not open
// now, is of no known popup class or has no view goes on at once.
class PopUpWindow : public Framework::Command {
 public:
  std::string popUpName;
  std::string param;
  // The popup class.
  std::string prototype;

  void OnEnter() override;
  std::string GetSummary() const override { return "PopUpWindow:" + popUpName + " param:" + param; }
  std::string GetError() const override { return popUpName.empty() ? "PopUpName is null" : ""; }
  engine::Color GetButtonColor() const override { return engine::Color32(255, 135, 30, 255).ToColor(); }
  bool GetBlock() const override { return true; }

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>& type) {
    type.Field("popUpName", &PopUpWindow::popUpName)
        .Field("param", &PopUpWindow::param)
        .Field("prototype", &PopUpWindow::prototype);
  }
};
