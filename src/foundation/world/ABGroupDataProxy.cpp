/*
 * Gives null-tolerant access to the A/B group record and writes its groups as one line of text.
 */
#include "foundation/world/ABGroupDataProxy.h"

namespace Kestrix::BaseGame {

void ABGroupDataProxy::AssignGameData(std::shared_ptr<GameData> gameData) {
  groupData = std::dynamic_pointer_cast<ABGroupData>(std::move(gameData));
}

int32_t ABGroupDataProxy::GetGroupId(const Nullable<std::string>& groupKey) const {
  return groupData ? groupData->GetGroupId(groupKey) : 0;
}

std::string ABGroupDataProxy::ParseDataToString() const {
  std::string text;
  if (!groupData || !groupData->Groups) return text;
  for (const auto& [name, id] : *groupData->Groups) {
    // The separator goes before each entry but the first, so a=1 and b=2 give "a:1;b:2".
    if (!text.empty()) text += ';';
    text += name + ':' + std::to_string(id);
  }
  return text;
}

}  // namespace Kestrix::BaseGame
