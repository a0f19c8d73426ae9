#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

// Sends a UI event to the handlers of one object, or of the nearest object up
// the hierarchy that has one. Only active, enabled components handle events.
class ExecuteEvents {
 public:
  template <class H>
  static bool CanHandle(const GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    for (const auto& c : object->components()) {
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    }
    return false;
  }

  // The object itself or its nearest parent with a handler of kind H; null when none.
  template <class H>
  static GameObject* GetEventHandler(GameObject* object) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
      if (CanHandle<H>(t->gameObject())) return t->gameObject();
    }
    return nullptr;
  }

  // Calls every handler of kind H on the object; answers whether there was one.
  template <class H, class E>
  static bool Execute(GameObject* object, E& data, void (H::*method)(E&)) {
    if (!object || !object->activeInHierarchy()) return false;
    std::vector<Handle<Component>> handlers;
    for (const auto& c : object->components()) {
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
    }
    for (const auto& h : handlers) {
      // A handler may disable or destroy the next one.
      Component* c = h.Get();
      if (c && c->isActiveAndEnabled()) (dynamic_cast<H*>(c)->*method)(data);
    }
    return !handlers.empty();
  }

  // Execute on the nearest handler up from object; answers the object that handled it.
  template <class H, class E>
  static GameObject* ExecuteHierarchy(GameObject* object, E& data, void (H::*method)(E&)) {
    GameObject* target = GetEventHandler<H>(object);
    if (!target) return nullptr;
    Handle<GameObject> keep(target);
    Execute<H>(target, data, method);
    return keep.Get();
  }
};

}  // namespace engine
