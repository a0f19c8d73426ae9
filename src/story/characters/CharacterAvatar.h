/*
 * Describes the command that changes a character's clothing and props. It answers IAnimAvatar from
 * its own fields and lists the same fields in DescribeCommand, while the lookup and naming come
 * from CharacterCommand.
 */
#pragma once
#include <string>
#include <vector>

#include "story/characters/CharacterCommand.h"
#include "story/commands/CommandCatalogue.h"
#include "story/commands/IAnimAvatar.h"

namespace Framework {

// Changes the clothing and props of a character on screen; goes on at once.
class CharacterAvatar : public CharacterCommand, public IAnimAvatar {
 public:
  template <class T>
  using Nullable = Kestrix::BaseGame::Nullable<T>;

  CharacterAvatar() = default;
  CharacterAvatar(const CharacterAvatar& other) = default;

  // The getter in CharacterCommand does not by itself implement the one in the sibling base
  // IAnimAvatar.
  Nullable<std::string> characterName() const override { return m_CharacterName; }
  Nullable<std::string> avatar() const override { return Avatar; }
  Nullable<std::vector<Nullable<std::string>>> adornment() const override { return Adornment; }

  void OnEnter() override;
  std::string GetSummary() const override { return DisplayName("???") + " is " + Avatar.value_or(""); }

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    // The names are separate strings, so renaming a member leaves the described name as it was.
    type.Field("m_CharacterName", &CharacterAvatar::m_CharacterName)
        .Field("Avatar", &CharacterAvatar::Avatar)
        .Field("Adornment", &CharacterAvatar::Adornment);
  }

 private:
  // Without a value the stage receives an empty name, and for the props below an empty list.
  Nullable<std::string> Avatar;
  Nullable<std::vector<Nullable<std::string>>> Adornment;
};

}  // namespace Framework
