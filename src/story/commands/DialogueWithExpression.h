#pragma once
#include <string>

#include "story/commands/Dialogue.h"

namespace Framework {

// A line that also sets the speaker's facial expression, when the speaker is
// on screen.
class DialogueWithExpression : public Dialogue {
 public:
  DialogueWithExpression() = default;
  DialogueWithExpression(const DialogueWithExpression& other) = default;

  virtual const std::string& expression() const { return Expression; }

  void OnEnter() override;
  std::string GetSummary() const override;
  engine::Color GetButtonColor() const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    Dialogue::DescribeCommand(type);
    type.Field("Expression", &DialogueWithExpression::Expression);
  }

  std::string Expression;
};

}  // namespace Framework
