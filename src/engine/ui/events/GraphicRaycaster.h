#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/events/RaycastResult.h"

namespace engine {

class Canvas;

// Put on a root canvas so that its graphics take taps. A graphic is hit when it
// is a raycast target, active, enabled and not culled, the point lies in its
// rectangle, and no canvas group over it lets taps through. A canvas without an
// enabled raycaster (a display-only canvas) takes no taps.
class GraphicRaycaster : public Component {
 public:
  // Hits of one canvas, front first (reverse draw order).
  static void Raycast(Canvas* canvas, Vector2 screenPosition, std::vector<RaycastResult>& out);
  // Hits of every root canvas with a raycaster, front first; index numbers the order.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
};

}  // namespace engine
