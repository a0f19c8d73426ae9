#include "engine/ui/canvas/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Visits the enabled groups from t upwards until one that ignores its parents;
// visit answers false to stop.
template <class F>
void ForEachGroup(const Transform* t, F visit) {
  for (; t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!visit(g)) return;
      if (g->ignoreParentGroups()) return;
    }
  }
}

}  // namespace

float CanvasGroup::GroupAlpha(const Transform* t) {
  float a = 1.0f;
  ForEachGroup(t, [&](CanvasGroup* g) {
    a *= g->alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::GroupsAllowInteraction(const Transform* t) {
  bool allowed = true;
  ForEachGroup(t, [&](CanvasGroup* g) {
    if (!g->interactable()) allowed = false;
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const Transform* t) {
  bool blocks = true;
  ForEachGroup(t, [&](CanvasGroup* g) {
    if (!g->blocksRaycasts()) blocks = false;
    return blocks;
  });
  return blocks;
}

}  // namespace engine
