/*
 * Tells from commandType alone which texts a command carries, and reduces a command to its id and
 * type.
 */
#include "game/serializabledata/DetailCommandConfig.h"

namespace LnF::Game::SerializableData {

bool DetailCommandConfig::HasStoryText() const {
  return commandType == CommandType::DIALOGUE || commandType == CommandType::DIALOGUEEXPRESSION;
}

bool DetailCommandConfig::HasChoiceText() const {
  return commandType == CommandType::CHOICE || commandType == CommandType::AFFINITYCHOICE;
}

// Each call makes a new object, so changing the result leaves this command untouched; its other
// members, if it has them, keep their defaults.
std::shared_ptr<LnF::Game::Config::CommandConfig> DetailCommandConfig::ToSimple() const {
  auto simple = std::make_shared<LnF::Game::Config::CommandConfig>();
  simple->commandId = commandId;
  simple->commandType = commandType;
  return simple;
}

}  // namespace LnF::Game::SerializableData
