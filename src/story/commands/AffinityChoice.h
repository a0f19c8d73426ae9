#pragma once
#include <cstdint>
#include <vector>

#include "story/commands/Choice.h"

namespace Framework {

// A choice whose options carry affinity points in the script (the points the
// rules add come from the story configuration).
class AffinityChoice : public Choice {
 public:
  AffinityChoice() = default;
  AffinityChoice(const AffinityChoice& other) = default;

  const std::vector<int32_t>& scores() const { return m_Scores; }

  bool SelectChoice(int index) override { return Choice::SelectChoice(index); }
  engine::Color GetButtonColor() const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    Choice::DescribeCommand(type);
    type.Field("m_Scores", &AffinityChoice::m_Scores);
  }

 protected:
  std::string OptionSummary(size_t index) const override;

  std::vector<int32_t> m_Scores;
};

}  // namespace Framework
