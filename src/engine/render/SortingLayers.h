#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named sorting layers in drawing order; "Default" is always there. A renderer
// names its layer; the renderer sorts by the layer's place in this list.
class SortingLayers {
 public:
  // Replaces the list; "Default" is added at the front when missing.
  static void Set(std::vector<std::string> names);
  static const std::vector<std::string>& names();
  // The place of the named layer; an unknown name sorts as "Default".
  static int ValueOf(std::string_view name);
};

}  // namespace engine
