#pragma once
#include <string>

#include "story/characters/CharacterCommand.h"
#include "story/commands/CommandCatalogue.h"

namespace Framework {

// Fires an animation trigger on a character's model, on screen or not; goes on at once.
class CharacterAnimation : public CharacterCommand {
 public:
  CharacterAnimation() = default;
  CharacterAnimation(const CharacterAnimation& other) = default;

  const Kestrix::BaseGame::Nullable<std::string>& animationName() const { return m_AnimationName; }

  void OnEnter() override;
  std::string GetSummary() const override { return DisplayName("???") + " " + m_AnimationName.value_or(""); }

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("m_CharacterName", &CharacterAnimation::m_CharacterName)
        .Field("m_AnimationName", &CharacterAnimation::m_AnimationName);
  }

 private:
  Kestrix::BaseGame::Nullable<std::string> m_AnimationName = std::string("Incoming");
};

}  // namespace Framework
