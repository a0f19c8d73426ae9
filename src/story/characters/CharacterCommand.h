#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "foundation/records/SerializableDataBase.h"
#include "story/commands/Command.h"

namespace Framework {

class Character;

// What the six character commands share: the character's definition name,
// its lookup on the stage and the editor's name and error for it.
class CharacterCommand : public Command {
 public:
  Kestrix::BaseGame::Nullable<std::string> characterName() const { return m_CharacterName; }
  void SetCharacterName(Kestrix::BaseGame::Nullable<std::string> name) { m_CharacterName = std::move(name); }

  std::string GetError() const override;
  engine::Color GetButtonColor() const override;

 protected:
  CharacterCommand() = default;
  CharacterCommand(const CharacterCommand& other) = default;

  std::string name() const { return m_CharacterName.value_or(""); }
  // The character registered on the active stage; none, with a warning, when
  // there is no stage or the name is not registered, so the caller goes on.
  Character* RegisteredCharacter() const;
  // The definition's name as the asset loader holds it; `missing` without one.
  std::string DisplayName(const char* missing) const;
  // The props list as the stage takes it: none is an empty list, a missing entry an empty name.
  static std::vector<std::string> Props(
      const Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>>& adornment);
  // The colour of the enter and leave buttons.
  static engine::Color StageColor();

  Kestrix::BaseGame::Nullable<std::string> m_CharacterName;
};

}  // namespace Framework
