/*
 * Holds the lookups shared by the character commands. One path asks the active stage for the live
 * character, the other asks the story assets for its definition, so a name can be known to one and
 * not to the other.
 */
#include "story/characters/CharacterCommand.h"

#include "engine/device/Log.h"
#include "stage/characters/CharacterManager.h"
#include "story/services/StoryServices.h"

namespace Framework {

Character* CharacterCommand::RegisteredCharacter() const {
  CharacterManager* manager = CharacterManager::active();
  Character* character = manager ? manager->GetCharacterInstance(name()) : nullptr;
  if (!character) engine::Log::Warning("No character \"" + name() + "\" is registered on the stage; the story goes on.");
  return character;
}

std::string CharacterCommand::DisplayName(const char* missing) const {
  const auto& assets = StoryServices::Current().assets;
  // An empty name is never looked up and counts as missing.
  auto definition = assets && !name().empty() ? assets->GetCharacter(name()) : nullptr;
  return definition ? definition->name() : missing;
}

// The empty fallback makes a missing definition and a definition with an empty name report the
// same error.
std::string CharacterCommand::GetError() const { return DisplayName("").empty() ? "No Character" : ""; }

std::vector<std::string> CharacterCommand::Props(
    const Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>>& adornment) {
  std::vector<std::string> out;
  if (adornment) {
    // Missing entries keep their place: {"hat", none} becomes {"hat", ""}, not a shorter list.
    for (const auto& prop : *adornment) out.push_back(prop.value_or(""));
  }
  return out;
}

engine::Color CharacterCommand::StageColor() { return engine::Color32(230, 200, 250, 255).ToColor(); }

engine::Color CharacterCommand::GetButtonColor() const { return engine::Color32(170, 204, 169, 255).ToColor(); }

}  // namespace Framework
