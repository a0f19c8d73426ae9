#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/ObjectsByType.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Root of scene objects and components. Each object owns a life flag that
// handles share, so a handle can tell when the object is gone.
class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<bool>& lifeFlag() const { return alive_; }

  // Destroys a scene object (with its children) or a component at the end of the frame.
  static void Destroy(Object* object);
  // Destroys at once, inside the call.
  static void DestroyImmediate(Object* object);
  // Moves a root scene object (or the object of a component) out of the scenes,
  // so single-mode scene loads keep it.
  static void DontDestroyOnLoad(Object* object);

  // Copies a scene object and its children. Without a parent the copy is a root
  // of the active scene at the original's world placement; with one it keeps the
  // original's local placement unless worldPositionStays. References the copied
  // components hold into the original tree point into the copy.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                 bool worldPositionStays = false);
  // The same for the object of a component; answers the copy's counterpart component.
  template <class T>
    requires std::derived_from<T, Component>
  static T* Instantiate(const T* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);

  // Components in the loaded scenes (kept-across-loads objects included, templates
  // and objects being destroyed excluded), in creation order of their objects.
  // The engine keeps one list per type asked for between changes of its objects,
  // so a lookup every frame does not search every object.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

 protected:
  Object();
  // A copy is a new object with a life of its own.
  Object(const Object&);

 private:
  template <class T>
  static void* CastTo(Component* c) {
    return dynamic_cast<T*>(c);
  }
  static const std::vector<ObjectsByType::Match>& ComponentsOfType(std::type_index type, ObjectsByType::Cast cast);
  // Not being destroyed, and active unless includeInactive.
  static bool Findable(const Component* c, bool includeInactive);
  static Component* CopyCounterpart(const Component* original, Transform* parent,
                                    bool worldPositionStays);

  std::shared_ptr<bool> alive_;
};

template <class T>
  requires std::derived_from<T, Component>
T* Object::Instantiate(const T* original, Transform* parent, bool worldPositionStays) {
  return dynamic_cast<T*>(CopyCounterpart(original, parent, worldPositionStays));
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  for (const ObjectsByType::Match& m : ComponentsOfType(typeid(T), &CastTo<T>)) {
    if (Findable(m.component, includeInactive)) return static_cast<T*>(m.asType);
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> found;
  for (const ObjectsByType::Match& m : ComponentsOfType(typeid(T), &CastTo<T>)) {
    if (Findable(m.component, includeInactive)) found.push_back(static_cast<T*>(m.asType));
  }
  return found;
}

}  // namespace engine
