/*
 * Declares the command that sets expression keys on the current background, with the stored scene
 * name and key list.
 */
#pragma once
#include <string>
#include <vector>

#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Framework {

// Sets the expression keys of the secret scene's creature; goes on at once.
class SecretSceneExpression : public Command {
 public:
  SecretSceneExpression() = default;
  SecretSceneExpression(const SecretSceneExpression& other) = default;

  const Kestrix::BaseGame::Nullable<std::string>& secretSceneName() const { return m_SecretSceneName; }
  // Returned as stored, so a caller must handle null itself.
  const Kestrix::BaseGame::Nullable<std::vector<std::string>>& expression() const { return m_Expression; }

  void OnEnter() override;
  std::string GetSummary() const override;
  std::string GetError() const override;
  engine::Color GetButtonColor() const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("m_SecretSceneName", &SecretSceneExpression::m_SecretSceneName)
        .Field("m_Expression", &SecretSceneExpression::m_Expression);
  }

 private:
  // Null and empty both count as no scene in GetError, but OnEnter does not check the name.
  Kestrix::BaseGame::Nullable<std::string> m_SecretSceneName;
  // Null is read as an empty list, which GetError reports only once the scene name is set.
  Kestrix::BaseGame::Nullable<std::vector<std::string>> m_Expression;
};

}  // namespace Framework
