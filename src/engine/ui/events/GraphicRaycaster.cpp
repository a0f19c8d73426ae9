/*
 * Tests a screen point against the graphics of each root canvas and gathers the hits into one
 * front-to-back list. RaycastAll walks the canvases, and Raycast appends to the shared list.
 */
#include "engine/ui/events/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

void GraphicRaycaster::Raycast(Canvas* canvas, Vector2 screenPosition, std::vector<RaycastResult>& out) {
  std::vector<Graphic*> graphics = canvas->CollectGraphics();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget()) continue;
    Vector2 local;
    if (!canvas->ScreenToLocal(g->transform(), screenPosition, local)) continue;
    if (!g->IsRaycastLocationValid(local)) continue;
    // Checked last, after the point is known to lie on the graphic.
    if (!CanvasGroup::GroupsBlockRaycasts(g->transform())) continue;
    RaycastResult r;
    r.gameObject = g->gameObject();
    r.graphic = g;
    r.canvas = canvas;
    r.screenPosition = screenPosition;
    out.push_back(r);
  }
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(Vector2 screenPosition) {
  std::vector<RaycastResult> out;
  for (Canvas* c : Canvas::RootCanvasesFrontToBack()) {
    auto* raycaster = c->GetComponent<GraphicRaycaster>();
    if (!raycaster || !raycaster->isActiveAndEnabled()) continue;
    Raycast(c, screenPosition, out);
  }
  // Numbered after all canvases are in: two hits on the front canvas and one on the next get 0, 1
  // and 2.
  for (size_t i = 0; i < out.size(); ++i) out[i].index = static_cast<int>(i);
  return out;
}

}  // namespace engine
