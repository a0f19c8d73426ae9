#pragma once
#include <string>

#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Framework {

// Holds the main camera's timeline on its first frame with the parallax off;
// goes on one frame later.
class ReadyTimeLine : public Command {
 public:
  ReadyTimeLine() = default;
  ReadyTimeLine(const ReadyTimeLine& other) = default;

  void OnEnter() override;
  std::string GetSummary() const override;
  engine::Color GetButtonColor() const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("m_timeLineName", &ReadyTimeLine::m_timeLineName);
  }

 private:
  engine::Routine Ready();

  Kestrix::BaseGame::Nullable<std::string> m_timeLineName;
};

}  // namespace Framework
