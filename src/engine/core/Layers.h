#pragma once
#include <string>
#include <string_view>

namespace engine {

// Names of the 32 object layers. Layers 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI" are named from the start; the game
// names its own (for example "Character") at start-up. Main thread only.
class Layers {
 public:
  static constexpr int kCount = 32;

  // -1 when no layer has the name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  static void SetName(int layer, std::string name);
  static void ResetNames();
};

}  // namespace engine
