#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/ui/core/RectTransform.h"
#include "foundation/util/helpers/TwoKeyDictionary.h"

namespace Lanternfall::UI {

// Insets a UI rectangle by the margins the device table gives its model and
// this rectangle's safe-area id. The start-up fills the table before any
// safe area wakes; a model missing from it gets no margins.
class SafeArea : public engine::Component {
 public:
  struct Data {
    // Left, right, top, bottom, in the rectangle's units.
    engine::Vector4 indent;
    // The screen the margins were measured on; kept, not used.
    engine::Vector2 baseResolution;
  };

  SafeArea() = default;
  SafeArea(const SafeArea&) = default;

  // Adds the row, or replaces the row of the same model and id.
  static void Add(const std::string& deviceModel, int safeAreaId, engine::Vector4 indent,
                  engine::Vector2 baseResolution);
  static const Framework::Utils::TwoKeyDictionary<std::string, int, Data>& deviceSafeAreas() { return table(); }
  static void Clear() { table() = {}; }

  // Applies the table to this rectangle now.
  void ForceUpdate();

  Data defaultData;
  int safeAreaId = 0;
  bool forceOnEditor = false;
  engine::Handle<engine::RectTransform> rectTrans;

 protected:
  void Awake() override;

 private:
  static Framework::Utils::TwoKeyDictionary<std::string, int, Data>& table();
};

}  // namespace Lanternfall::UI
