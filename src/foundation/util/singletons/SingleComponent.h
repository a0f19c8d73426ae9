#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "foundation/util/singletons/TypeNames.h"

namespace Framework::Utils {

// A component singleton kept across scene loads, made on the first read of
// Instance on an object named after T followed by "Instance". Any T that awakes
// later takes over as the instance.
template <class T>
class SingleComponent : public engine::Component {
 public:
  static T* Instance() {
    if (!m_instance) CreateInstance();
    return m_instance.Get();
  }
  static void CreateInstance() {
    engine::Log::Info(engine::text::Format("CreateInstance{0}", TypeNames::FullName<T>()));
    if (m_instance) return;
    engine::GameObject* object = engine::GameObject::Create(TypeNames::FullName<T>() + "Instance");
    m_instance = object->template AddComponent<T>();
  }
  // Destroys the instance's object at once.
  static void DeleteInstance() {
    if (T* instance = m_instance.Get()) DestroyImmediate(instance->gameObject());
    m_instance.Reset();
  }

 protected:
  void Awake() override {
    m_instance = static_cast<T*>(this);
    DontDestroyOnLoad(gameObject());
  }

 private:
  static inline engine::Handle<T> m_instance;
};

}  // namespace Framework::Utils
