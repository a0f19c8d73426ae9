/*
 * Declares a story step that holds a character name and a reposition flag, exposes both through
 * virtual getters and lists both as registered fields.
 */
#pragma once
#include <string>

#include "story/characters/CharacterCommand.h"
#include "story/commands/CommandCatalogue.h"
#include "story/commands/IStageExit.h"

namespace Framework {

// Takes a character off the stage; goes on when the character is off screen.
class CharacterLeave : public CharacterCommand, public IStageExit {
 public:
  CharacterLeave() = default;
  CharacterLeave(const CharacterLeave& other) = default;

  Kestrix::BaseGame::Nullable<std::string> characterName() const override { return m_CharacterName; }
  bool reposition() const override { return Reposition; }

  void OnEnter() override;
  std::string GetSummary() const override { return DisplayName("None"); }
  engine::Color GetButtonColor() const override { return StageColor(); }
  bool GetBlock() const override { return true; }

  // The quoted names are the keys a field lookup matches, so renaming a member should leave its
  // string alone, or the old key is no longer found.
  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("m_CharacterName", &CharacterLeave::m_CharacterName).Field("Reposition", &CharacterLeave::Reposition);
  }

 private:
  bool Reposition = true;
};

}  // namespace Framework
