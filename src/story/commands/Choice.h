#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "game/facade/DataPlayer.h"
#include "story/commands/Link.h"

namespace Framework {

class MenuDialog;

// A menu of options, each leading to a target node (option i to target i).
// The option texts come by the command's item id from the data facade; the
// pick goes to the progression check with its index.
class Choice : public Link {
 public:
  Choice() = default;
  Choice(const Choice& other);

  // "A custom Menu Dialog to use to display this menu. All subsequent Menu
  // commands will use this dialog."
  engine::Handle<MenuDialog> m_SetMenuDialog;
  // Passed to the menu with every option; it does not change the timing.
  float m_SelectionDuration = 0.8f;

  const std::vector<std::string>& texts() const { return m_Texts; }
  int16_t selectedIndex() const { return m_SelectedIndex; }
  virtual bool isFixedLength() const { return false; }
  virtual int maxLength() const { return -1; }
  // Seconds between two options appearing.
  virtual float displayIntervalDelay() const { return 0; }

  void OnEnter() override;
  virtual void ShowChoices();
  // The menu's callback for a picked option: prefetches the branch's texts
  // and runs the check. True when the check let the pick through (not out of
  // energy), so the chosen node may start.
  virtual bool SelectChoice(int index);
  void OnProgressionPosted(Lanternfall::Data::DataPlayer::Result result);
  virtual void OnProgressionSaved();
  void OnPostProgressionError();

  std::string GetStandardText() const;
  void SetStandardText(const std::string& standardText);
  std::string GetStringId();

  std::string GetSummary() const override;
  std::string GetError() const override;
  engine::Color GetButtonColor() const override;
  bool Find(const std::string& text) const override;
  bool GetBlock() const override { return true; }

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    Link::DescribeCommand(type);
    type.Field("m_Texts", &Choice::m_Texts).Field("m_SelectionDuration", &Choice::m_SelectionDuration);
  }

 protected:
  // Prepares the neighbouring lines.
  void Start() override;
  engine::Routine OptionRoutine();
  // The summary line of one option.
  virtual std::string OptionSummary(size_t index) const;

  std::vector<std::string> m_Texts;
  int16_t m_SelectedIndex = -1;
};

}  // namespace Framework
