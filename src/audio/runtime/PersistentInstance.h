#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Vantorel::Audio {

// The one component of a kind for the run: the first that awakes, or one made on
// a new object of the given name kept across scene loads when none exists.
template <class T>
class PersistentInstance {
 public:
  static T* Get(const char* objectName) {
    if (T* existing = instance_.Get()) return existing;
    engine::GameObject* object = engine::GameObject::Create(objectName);
    engine::Object::DontDestroyOnLoad(object);
    T* made = object->template AddComponent<T>();
    instance_ = made;
    return made;
  }
  static T* Find() { return instance_.Get(); }
  // From the component's Awake: the first one stays the instance.
  static void Claim(T* component) {
    if (!instance_) instance_ = component;
  }
  static void Release(T* component) {
    if (instance_.Get() == component) instance_.Reset();
  }

 private:
  static inline engine::Handle<T> instance_;
};

}  // namespace Vantorel::Audio
