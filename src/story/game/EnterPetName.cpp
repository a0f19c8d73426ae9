/*
 * Supplies the pet's part of the naming flow: the name and its callback go on to the player data's
 * pet entry.
 */
#include "story/game/EnterPetName.h"

#include "game/facade/DataCenter.h"

namespace Lanternfall {

LNF_STORY_COMMAND(Lanternfall::EnterPetName, Framework::Command);

void EnterPetName::SendName(const std::string& name, std::function<void(bool)> onTaken) {
  Data::DataCenter::Instance().GetDataPlayer().OnEnterPetName(name, std::move(onTaken));
}

}  // namespace Lanternfall
