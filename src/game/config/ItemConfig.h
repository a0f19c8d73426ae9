/*
 * Holds the item list, empty at first; the list itself and any entry may also be null, so readers
 * must check both.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigBase.h"
#include "game/config/Item.h"

namespace LnF::Game::Config {

// Configuration "Item". The collectible items.
class ItemConfig : public Kestrix::BaseGame::GameConfigBase {
 public:
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<Item>>> items =
      std::vector<std::shared_ptr<Item>>{};
};

}  // namespace LnF::Game::Config
