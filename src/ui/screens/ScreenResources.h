#pragma once
#include <string>

#include "engine/core/GameObject.h"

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
};

}  // namespace Lanternfall::UI
