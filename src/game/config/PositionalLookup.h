#pragma once
// Seasons and episodes are numbered from 1 and stored by position.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game::Config {

// The element at a 0-based position; nullptr when the list is none or the
// position is outside it. 64-bit so that number - 1 never overflows.
template <class T>
std::shared_ptr<T> ElementAt(const Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<T>>>& list,
                             int64_t position) {
  if (!list || position < 0 || position >= static_cast<int64_t>(list->size())) return nullptr;
  return (*list)[static_cast<size_t>(position)];
}

}  // namespace LnF::Game::Config
