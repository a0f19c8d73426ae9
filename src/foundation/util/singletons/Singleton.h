#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "foundation/util/singletons/TypeNames.h"

namespace Framework::Utils {

// The scene singleton of the managers: Instance finds an active T in the loaded
// scenes or makes one on an object named after T. The first T to awake becomes
// the instance, survives scene loads and gets OnAwake; a later one destroys its
// whole object as it awakes. Derived classes put their start-up in OnAwake.
template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (m_instance) return m_instance.Get();
    m_instance = engine::Object::FindObjectOfType<T>();
    if (m_instance) return m_instance.Get();
    engine::Handle<engine::GameObject> object = engine::GameObject::Create();
    T* component = object->template AddComponent<T>();
    // While a scene is being built its objects awake only after the build; the
    // one made here must still become a full instance then.
    if (component && !static_cast<Singleton*>(component)->m_awoken) m_created = component;
    m_instance = component;
    if (object) object->SetName(TypeNames::ShortName<T>());
    return m_instance.Get();
  }
  static T* GenerateInstance() { return Instance(); }

 protected:
  Singleton() = default;
  Singleton(const Singleton& other) : engine::Component(other) {}

  virtual void OnAwake() {}

  void Awake() final {
    T* self = static_cast<T*>(this);
    m_awoken = true;
    if (!m_instance) {
      m_instance = self;
      BecomeInstance();
      return;
    }
    if (m_instance.Get() != self) {
      DestroyImmediate(gameObject());
      return;
    }
    // Found by Instance before this moment: already the instance, nothing more,
    // unless Instance made it during a scene build.
    if (m_created.Get() == self) {
      m_created.Reset();
      BecomeInstance();
    }
  }
  void OnDestroy() override {
    if (m_instance.Get() == static_cast<T*>(this)) m_instance.Reset();
  }
  void OnApplicationQuit() override { m_instance.Reset(); }

 private:
  void BecomeInstance() {
    DontDestroyOnLoad(gameObject());
    OnAwake();
  }

  static inline engine::Handle<T> m_instance;
  static inline engine::Handle<T> m_created;
  bool m_awoken = false;
};

}  // namespace Framework::Utils
