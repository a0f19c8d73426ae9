#pragma once
#include <cstdint>

#include "engine/routine/Routine.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Harborlight {

// A tutorial hint that watches the story without holding it up: the command
// goes on at once and its routine changes nothing.
class ShowTutorial : public Framework::Command {
 public:
  enum class TutorialType : int32_t { HoldDecision = 0, Scroll = 1, AffinityCheck = 2 };

  TutorialType m_TutoType = TutorialType::HoldDecision;

  void OnEnter() override;
  std::string GetSummary() const override { return "ShowTutorial"; }
  engine::Color GetButtonColor() const override { return engine::Color32(41, 128, 185, 255).ToColor(); }

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>& type) {
    type.Field("m_TutoType", &ShowTutorial::m_TutoType);
  }

 private:
  engine::Routine HoldDecision();
  engine::Routine Scroll();
  engine::Routine AffinityCheck();
};

// Marks the sharing tutorial as due until it has been shown.
class SharingTutorial : public Framework::Command {
 public:
  static constexpr const char* kShownKey = "shareTutoShown";
  static constexpr const char* kTriggeredKey = "shareTutoTriggered";

  static bool wasShown();
  static void SetWasShown(bool shown);
  static bool wasTriggered();
  static void SetWasTriggered(bool triggered);

  void OnEnter() override;
  std::string GetSummary() const override { return "ShowTutorial"; }
  engine::Color GetButtonColor() const override { return engine::Color32(41, 128, 185, 255).ToColor(); }

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>&) {}
};

}  // namespace Harborlight
