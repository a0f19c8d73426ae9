#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Framework::Utils {

// Helpers on scene objects and transforms.
class Extension {
 public:
  // Writes the active state only when it differs.
  static void ExtSetActive(engine::GameObject* object, bool active);
  // "Root/Child/Self".
  static std::string ExtGetFullPathInHierarchy(const engine::Transform* transform);
  // Asks for every child object's destruction at the end of the frame.
  static void ExtDeleteChild(engine::Transform* transform);
  // The first object named `name` among the root and its descendants, inactive
  // ones included, parent before children. The names below a root are indexed
  // at its first call and the index is reused: objects added or renamed later
  // are not seen, and one destroyed since is answered as absent.
  static engine::Transform* ExtFindAll(engine::Transform* root, const std::string& name);
  // The object and all descendants, inactive ones included.
  static void ExtSetLayerAll(engine::Transform* transform, int layer);
  static void ExtResetTransform(engine::Transform* transform);
  // Detaches the object from its parent, then destroys it at the end of the frame.
  static void ExtDestroy(engine::GameObject* object);

  // The first T on the object or its descendants, inactive ones included.
  template <class T>
  static T* ExtGetComponentInChildren(const engine::Component* component) {
    return component->gameObject()->GetComponentInChildren<T>(true);
  }
  // The object's T, added when it has none.
  template <class T>
  static T* ExtGetMissingComponent(engine::GameObject* object) {
    if (T* existing = object->GetComponent<T>()) return existing;
    return object->AddComponent<T>();
  }
  template <class Set, class Items>
  static void AddRange(Set& set, const Items& items) {
    for (const auto& item : items) set.insert(item);
  }
};

}  // namespace Framework::Utils
