#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "foundation/util/singletons/TypeNames.h"

namespace Lanternfall::UI {

// Base of the scene views found by type. The view found is kept; once its
// object is gone (its scene unloaded) the next GetView searches again, so a
// reloaded scene's view is found instead of the destroyed one.
template <class T>
class View : public engine::Component {
 public:
  // None, with an error logged, when no active view of type T is loaded.
  static T* GetView() {
    if (T* view = m_ActiveView.Get()) return view;
    m_ActiveView = engine::Object::FindObjectOfType<T>();
    if (!m_ActiveView) {
      engine::Log::Error("Failed to find " + Framework::Utils::TypeNames::FullName<T>() +
                         ", it should be instantiated in the scene");
    }
    return m_ActiveView.Get();
  }

 protected:
  View() = default;
  View(const View& other) : engine::Component(other) {}

 private:
  static inline engine::Handle<T> m_ActiveView;
};

}  // namespace Lanternfall::UI
