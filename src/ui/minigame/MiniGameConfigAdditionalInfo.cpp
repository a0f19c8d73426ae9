/*
 * Fills picture and label independently, so a missing one skips only its own half; 5 shows as
 * "+5".
 */
#include "ui/minigame/MiniGameConfigAdditionalInfo.h"

#include <string>

namespace Lanternfall::UI {

void MiniGameConfigAdditionalInfo::Set(std::shared_ptr<engine::Sprite> cardSprite, int amount) {
  if (card) card->SetSprite(std::move(cardSprite));
  if (energy) energy->SetText("+" + std::to_string(amount));
}

}  // namespace Lanternfall::UI
