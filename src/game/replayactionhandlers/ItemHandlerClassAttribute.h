#pragma once
#include <concepts>
#include <cstdint>
#include <vector>

namespace LnF::ReplayActionHandlers {

// The item ids an item handler class serves; they share its one instance.
class ItemHandlerClassAttribute {
 public:
  template <std::convertible_to<int32_t>... Ids>
  explicit ItemHandlerClassAttribute(Ids... ids) : ItemType{static_cast<int32_t>(ids)...} {}

  std::vector<int32_t> ItemType;
};

}  // namespace LnF::ReplayActionHandlers
