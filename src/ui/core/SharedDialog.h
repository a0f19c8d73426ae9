#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace Lanternfall::UI {

// The wake rule of the dialogs the whole game shares: the first one to wake
// becomes the instance, survives scene loads (unless told otherwise) and
// hides; any later one hides and goes away.
class SharedDialog {
 public:
  // True when view took the place.
  template <class T>
  static bool TakePlace(engine::Handle<T>& instance, T* view, bool keepAcrossLoads = true) {
    engine::GameObject* object = view->gameObject();
    if (instance) {
      object->SetActive(false);
      engine::Object::Destroy(object);
      return false;
    }
    instance = view;
    if (keepAcrossLoads) engine::Object::DontDestroyOnLoad(object);
    object->SetActive(false);
    return true;
  }
};

}  // namespace Lanternfall::UI
