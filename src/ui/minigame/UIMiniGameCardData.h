/*
 * Joins a server card's id and energy with its look; dealing hands the slots shared pointers to
 * these, so a shuffle copies no card.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/gfx/Sprite.h"
#include "localization/manager/LocalizableString.h"

namespace Lanternfall::UI {

// The card shown in a slot.
struct UIMiniGameCardData {
  std::string id;
  Framework::LocalizableString name;
  Framework::LocalizableString characterName;
  std::shared_ptr<engine::Sprite> frontSprite;
  int32_t score = 0;
  bool isBadCard = false;
};

}  // namespace Lanternfall::UI
