#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// Asks the server for the detail records and texts of an episode; answered by
// a StoryCommandDetailsDTO. No pre-handler: it changes no player data.
class ReadCommandList : public Kestrix::BaseGame::ReplayAction {
 public:
  ReadCommandList() = default;
  ReadCommandList(int32_t season, int32_t episode, int32_t commandId, Kestrix::BaseGame::Nullable<std::string> lang)
      : Season(season), Episode(episode), CommandId(commandId), lang(std::move(lang)) {}

  int32_t Season = 0;                            // "Season"
  int32_t Episode = 0;                           // "Episode"
  int32_t CommandId = 0;                         // "CommandId"
  Kestrix::BaseGame::Nullable<std::string> lang;  // "lang", a language code
};

}  // namespace LnF::ReplayActions
