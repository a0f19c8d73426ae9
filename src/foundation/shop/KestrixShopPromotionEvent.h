#pragma once
#include <memory>
#include <string>

#include "foundation/schedule/EventActivity.h"
#include "foundation/shop/KestrixShopSlot.h"
#include "foundation/base/OrderedMap.h"

namespace Kestrix::BaseGame {

// Travels as "KestrixShopPromotionEvents"; its schedule is the inherited activity span.
class KestrixShopPromotionEvent : public EventActivity {
 public:
  using SlotMap = OrderedMap<std::string, std::shared_ptr<KestrixShopSlot>>;

  Nullable<std::string> eventName;
  Nullable<std::string> categoryName;
  Nullable<SlotMap> slots = SlotMap();
};

}  // namespace Kestrix::BaseGame
