#pragma once
#include <cstdint>
#include <memory>

#include "game/config/Item.h"
#include "game/config/ItemConfig.h"

namespace LnF::ReplayActions {

struct CollectionItems {
  // The first configured item with that id; null when none.
  static std::shared_ptr<LnF::Game::Config::Item> Find(const LnF::Game::Config::ItemConfig& config, int32_t itemId) {
    if (!config.items) return nullptr;
    for (const auto& item : *config.items)
      if (item && item->itemId == itemId) return item;
    return nullptr;
  }
};

}  // namespace LnF::ReplayActions
