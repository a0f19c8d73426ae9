/*
 * Supplies the player's part of the naming flow: the name and its callback go on to the player
 * data's player entry.
 */
#include "story/game/EnterPlayerName.h"

#include "game/facade/DataCenter.h"

namespace Lanternfall {

LNF_STORY_COMMAND(Lanternfall::EnterPlayerName, Framework::Command);

void EnterPlayerName::SendName(const std::string& name, std::function<void(bool)> onTaken) {
  Data::DataCenter::Instance().GetDataPlayer().OnEnterPlayerName(name, std::move(onTaken));
}

}  // namespace Lanternfall
