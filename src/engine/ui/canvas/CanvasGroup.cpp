#include "engine/ui/canvas/CanvasGroup.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Whether a component is a group is a matter of its type alone; asked of every
// component above every selectable and graphic each frame, it is worked out
// once per type (dynamic_cast compares type names across the libraries).
CanvasGroup* AsGroup(Component* c) {
  thread_local std::unordered_map<const std::type_info*, bool> isGroup;
  auto [it, added] = isGroup.try_emplace(&typeid(*c), false);
  if (added) it->second = dynamic_cast<CanvasGroup*>(c) != nullptr;
  return it->second ? static_cast<CanvasGroup*>(c) : nullptr;
}

// Visits the enabled groups from t upwards until one that ignores its parents;
// visit answers false to stop.
template <class F>
void ForEachGroup(const Transform* t, F visit) {
  for (; t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      CanvasGroup* g = AsGroup(c.get());
      if (!g || !g->enabled()) continue;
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
