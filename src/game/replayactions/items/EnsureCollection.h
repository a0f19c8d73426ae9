#pragma once
#include <cstdint>
#include <vector>

#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// Marks as collected the listed items whose pieces are complete.
class EnsureCollection : public Kestrix::BaseGame::ReplayAction {
 public:
  Kestrix::BaseGame::Nullable<std::vector<int32_t>> itemIds;  // "itemIds"
};

}  // namespace LnF::ReplayActions
