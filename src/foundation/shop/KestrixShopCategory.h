#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/shop/KestrixShopSlot.h"
#include "foundation/base/MapValueRange.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class KestrixShopCategory : public SerializableDataBase {
 public:
  using SlotMap = OrderedMap<std::string, std::shared_ptr<KestrixShopSlot>>;

  Nullable<std::string> categoryName;
  Nullable<SlotMap> slots = SlotMap();

  // A new list of the slot ids in map order.
  std::vector<std::string> GetSlotIds() const;
  // The slot, or null; never creates an entry.
  std::shared_ptr<KestrixShopSlot> GetSlot(const Nullable<std::string>& slotId) const;

  // Enumerating a category yields its slots in map order.
  MapValueRange<SlotMap>::iterator begin() const { return MapValueRange<SlotMap>(slots).begin(); }
  MapValueRange<SlotMap>::iterator end() const { return MapValueRange<SlotMap>(slots).end(); }
};

}  // namespace Kestrix::BaseGame
