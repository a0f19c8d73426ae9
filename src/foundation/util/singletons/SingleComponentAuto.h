#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "foundation/util/singletons/TypeNames.h"

namespace Framework::Utils {

// A component singleton that goes with its scene: made on the first read of
// Instance on an object named "_" + T + "Instance", made again after its scene
// is gone. Any T that awakes later takes over; destroying any T empties it.
template <class T>
class SingleComponentAuto : public engine::Component {
 public:
  static T* Instance() {
    if (!m_instance) CreateInstance();
    return m_instance.Get();
  }
  static void CreateInstance() {
    if (m_instance) return;
    engine::GameObject* object = engine::GameObject::Create("_" + TypeNames::FullName<T>() + "Instance");
    m_instance = object->template AddComponent<T>();
  }
  static void DeleteInstance() {
    if (T* instance = m_instance.Get()) DestroyImmediate(instance->gameObject());
    m_instance.Reset();
  }

 protected:
  void Awake() final { m_instance = static_cast<T*>(this); }
  void OnDestroy() final { m_instance.Reset(); }

 private:
  static inline engine::Handle<T> m_instance;
};

}  // namespace Framework::Utils
