/*
 * Describes the command that changes a character's face. The expression is its only field beyond
 * the inherited name, and it is offered both through IAnimExpression and in DescribeCommand.
 */
#pragma once
#include <string>

#include "story/characters/CharacterCommand.h"
#include "story/commands/CommandCatalogue.h"
#include "story/commands/IAnimExpression.h"

namespace Framework {

// Changes the face of a character on screen; goes on at once.
class CharacterExpression : public CharacterCommand, public IAnimExpression {
 public:
  CharacterExpression() = default;
  CharacterExpression(const CharacterExpression& other) = default;

  // Needed for the interface, which the getter in CharacterCommand does not implement by itself.
  Kestrix::BaseGame::Nullable<std::string> characterName() const override { return m_CharacterName; }
  Kestrix::BaseGame::Nullable<std::string> expression() const override { return Expression; }

  void OnEnter() override;
  std::string GetSummary() const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("m_CharacterName", &CharacterExpression::m_CharacterName)
        .Field("Expression", &CharacterExpression::Expression);
  }

 private:
  // Without a value OnEnter passes an empty name to the stage.
  Kestrix::BaseGame::Nullable<std::string> Expression;
};

}  // namespace Framework
