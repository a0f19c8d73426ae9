#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "game/serializabledata/DetailCommandConfig.h"

namespace LnF::ResponseDTOs {

// A command's detail record with its texts in the asked language.
class LocalizedDetailCommand : public Kestrix::BaseGame::SerializableDataBase {
 public:
  std::shared_ptr<LnF::Game::SerializableData::DetailCommandConfig> command;  // "command"
  Kestrix::BaseGame::Nullable<std::string> storyText;                         // "storyText"
  Kestrix::BaseGame::Nullable<std::string> overrideName;                      // "overrideName"
  Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>> choiceTexts;  // "choiceTexts"
};

}  // namespace LnF::ResponseDTOs
