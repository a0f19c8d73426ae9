/*
 * Describes the command that brings a character on stage together with its whole look. Through the
 * three animation interfaces it exposes the face, clothing, props and zoom it will set, so these
 * can be read without running it. OnEnter uses the same fields, and DescribeCommand lists them by
 * name.
 */
#pragma once
#include <string>
#include <vector>

#include "story/characters/CharacterCommand.h"
#include "story/commands/CommandCatalogue.h"
#include "story/commands/IAnimAvatar.h"
#include "story/commands/IAnimExpression.h"
#include "story/commands/IAnimZoom.h"
#include "story/commands/IStageEntrance.h"

namespace Framework {

// Brings a character on the stage at its zoom, face, clothing and props, and
// goes on one second after the character has arrived.
class CharacterEnter : public CharacterCommand,
                       public IStageEntrance,
                       public IAnimExpression,
                       public IAnimAvatar,
                       public IAnimZoom {
 public:
  template <class T>
  using Nullable = Kestrix::BaseGame::Nullable<T>;
  // Seconds between the arrival callback and the next command.
  static constexpr float kArrivalWait = 1.0f;

  CharacterEnter() = default;
  CharacterEnter(const CharacterEnter& other) = default;

  // Written here because the getter in CharacterCommand does not by itself implement the one in
  // the interfaces.
  Nullable<std::string> characterName() const override { return m_CharacterName; }
  Nullable<std::string> expression() const override { return Expression; }
  Nullable<std::string> avatar() const override { return Avatar; }
  Nullable<std::vector<Nullable<std::string>>> adornment() const override { return Adornment; }
  Nullable<std::string> zoom() const override { return Zoom; }
  const Nullable<std::string>& animationName() const { return m_AnimationName; }
  bool director() const { return m_Director; }
  const Nullable<std::string>& directorParams() const { return m_DirectorParams; }

  void OnEnter() override;
  std::string GetSummary() const override;
  engine::Color GetButtonColor() const override;
  bool GetBlock() const override { return true; }
  bool Find(const std::string& text) const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    // Each field pairs a fixed name with a member. A new field has to be added here as well to be
    // part of the description.
    type.Field("m_CharacterName", &CharacterEnter::m_CharacterName)
        .Field("Expression", &CharacterEnter::Expression)
        .Field("Avatar", &CharacterEnter::Avatar)
        .Field("Adornment", &CharacterEnter::Adornment)
        .Field("Zoom", &CharacterEnter::Zoom)
        .Field("m_AnimationName", &CharacterEnter::m_AnimationName)
        .Field("m_Director", &CharacterEnter::m_Director)
        .Field("m_DirectorParams", &CharacterEnter::m_DirectorParams);
  }

 private:
  // This and the next three may have no value; the stage then gets an empty string, or an empty
  // list for the props.
  Nullable<std::string> Expression;
  Nullable<std::string> Avatar;
  Nullable<std::vector<Nullable<std::string>>> Adornment;
  Nullable<std::string> Zoom;
  // A new command plays this animation unless another is set. Without a value an empty name is
  // passed on.
  Nullable<std::string> m_AnimationName = std::string("Incoming");
  // Handed to Show as it is, and also decides whether the summary mentions the director.
  bool m_Director = false;
  // Appears in the summary only while m_Director is true; OnEnter passes on the flag alone.
  Nullable<std::string> m_DirectorParams;
};

}  // namespace Framework
