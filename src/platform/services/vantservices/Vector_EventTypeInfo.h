#pragma once
#include <cstddef>

namespace VantServices {

// The event types kept for a saved game; the game gives none.
class Vector_EventTypeInfo {
 public:
  size_t size() const { return 0; }
};

}  // namespace VantServices
