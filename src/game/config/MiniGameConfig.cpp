/*
 * Finds a mini game card by scanning the list, skipping null entries and cards without an id; the
 * first duplicate wins.
 */
#include "game/config/MiniGameConfig.h"

namespace LnF::Game::Config {

bool MiniGameConfig::TryGetMiniGameCard(const std::string& id, std::shared_ptr<MiniGameCard>& card) const {
  card = nullptr;
  if (!miniGameCards) return false;
  for (const auto& c : *miniGameCards) {
    if (c && c->gameCardId && *c->gameCardId == id) {
      card = c;
      return true;
    }
  }
  return false;
}

}  // namespace LnF::Game::Config
