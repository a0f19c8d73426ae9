/*
 * Copies the stage's present state into records that hold no handles to the scene. The location
 * name comes from the loader in StageAssets, the characters from the active CharacterManager;
 * without them the results are null and an empty list.
 */
#include "stage/services/StageView.h"

#include "stage/background/BackgroundData.h"
#include "stage/characters/Character.h"
#include "stage/characters/CharacterManager.h"
#include "stage/services/StageAssets.h"

namespace Framework {

Kestrix::BaseGame::Nullable<std::string> StageView::ActiveBackgroundName() const {
  const auto& loader = StageAssets::Current().location;
  auto data = loader ? loader->activeBgData() : nullptr;
  if (!data) return std::nullopt;
  return data->name;
}

std::vector<Lanternfall::Data::StageCharacterView> StageView::CharactersOnScreen() const {
  std::vector<Lanternfall::Data::StageCharacterView> out;
  CharacterManager* manager = CharacterManager::active();
  if (!manager) return out;
  // Follows the slot map's order, so Middle comes first. A character destroyed while still in its
  // slot is skipped, which can make the list shorter than the map.
  for (const auto& [slot, handle] : manager->charactersOnScreen()) {
    Character* character = handle.Get();
    if (!character) continue;
    Lanternfall::Data::StageCharacterView view;
    view.position = static_cast<int32_t>(character->position());
    view.name = character->sourceDataName();
    view.expression = character->GetExpression();
    view.avatar = character->GetAvatar();
    // Left unset when the character reports no adornments, which differs from an empty set.
    if (auto props = character->GetAdornments()) {
      view.adornments.emplace(props->begin(), props->end());
    }
    view.zoom = character->GetZoom();
    out.push_back(std::move(view));
  }
  return out;
}

}  // namespace Framework
