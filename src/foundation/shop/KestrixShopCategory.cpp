/*
 * Lists a category's slot ids and finds a slot by id. A null slot map counts as empty, and a null
 * id finds nothing.
 */
#include "foundation/shop/KestrixShopCategory.h"

namespace Kestrix::BaseGame {

std::vector<std::string> KestrixShopCategory::GetSlotIds() const {
  std::vector<std::string> ids;
  if (!slots) return ids;
  ids.reserve(slots->size());
  for (const auto& entry : *slots) ids.push_back(entry.first);
  return ids;
}

std::shared_ptr<KestrixShopSlot> KestrixShopCategory::GetSlot(const Nullable<std::string>& slotId) const {
  if (!slotId || !slots) return nullptr;
  const auto* found = slots->Find(*slotId);
  return found ? *found : nullptr;
}

}  // namespace Kestrix::BaseGame
