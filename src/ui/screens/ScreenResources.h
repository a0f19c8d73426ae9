#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace Lanternfall::UI {

// Copies of the built-in screen templates the overlays are made from.
class ScreenResources {
 public:
  // A copy of the template named after it, woken and then hidden, as an
  // active resource's copy would be; null when no such template exists.
  static engine::GameObject* InstantiateHidden(const std::string& name);

  // The copy's component T, or null.
  template <class T>
  static T* InstantiateHidden(const std::string& name) {
    engine::GameObject* copy = InstantiateHidden(name);
    return copy ? copy->GetComponentInChildren<T>(true) : nullptr;
  }

  // The kept view, else an active one in the loaded scenes, else a hidden
  // copy of the template; kept in cache. Null when none of them exists.
  template <class T>
  static T* FindOrInstantiate(engine::Handle<T>& cache, const std::string& name) {
    if (T* view = cache.Get()) return view;
    cache = engine::Object::FindObjectOfType<T>();
    if (!cache) cache = InstantiateHidden<T>(name);
    return cache.Get();
  }
};

}  // namespace Lanternfall::UI
