#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/CastByType.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Scene;
class Transform;

// A scene object: a name, an active flag, a layer, a transform (which holds the
// parent and the ordered children) and components. Objects belong to the engine;
// keep a Handle, not a pointer, across frames.
//
// A template is an object tree outside every scene whose hooks never run; it
// exists to be copied by Instantiate.
class GameObject final : public Object {
 public:
  // A new active root object in the active scene (or in the scene being built).
  static GameObject* Create(std::string name = "GameObject");
  static GameObject* CreateTemplate(std::string name);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool activeSelf() const { return activeSelf_; }
  // Active itself and all its ancestors.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  int layer() const { return layer_; }
  // 0 to 31; others are refused with an error logged.
  void SetLayer(int layer);
  bool isTemplate() const { return isTemplate_; }
  // Between the start of its destruction and its end.
  bool isDestroying() const { return destroying_; }
  // Null for templates.
  Scene* scene() const { return scene_; }
  Transform* transform() const { return transform_; }

  // Adding a transform kind (derived from Transform) replaces the object's transform,
  // keeping its place in the hierarchy and its local placement. May answer null
  // when the new component destroyed itself in Awake.
  template <class T, class... Args>
    requires std::derived_from<T, Component>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth first; inactive objects are
  // skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  explicit GameObject(std::string name) : name_(std::move(name)) {}

  template <class T>
  static std::unique_ptr<Component> CloneAs(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
  }
  // Answers the component, or null when it is gone already.
  Component* Attach(std::unique_ptr<Component> component, bool isTransform);
  template <class T>
  static auto CastTo();
  template <class T>
  void Collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
  int ChildCount() const;
  GameObject* ChildObject(int index) const;

  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_ = false;
  bool destroying_ = false;
  int layer_ = 0;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T, class... Args>
  requires std::derived_from<T, Component>
T* GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  if constexpr (std::is_copy_constructible_v<T>) component->cloner_ = &CloneAs<T>;
  return static_cast<T*>(Attach(std::move(component), std::is_base_of_v<Transform, T>));
}

// The same answer as dynamic_cast<T*>, kept per dynamic type of the component:
// screens and the event system ask for components by type every frame.
template <class T>
auto GameObject::CastTo() {
  if constexpr (std::is_convertible_v<Component*, T*>) {
    return [](Component* c) -> T* { return c; };
  } else {
    thread_local CastByType cast([](Component* x) -> void* { return dynamic_cast<T*>(x); });
    return [kept = &cast](Component* c) -> T* { return c ? static_cast<T*>((*kept)(c)) : nullptr; };
  }
}

template <class T>
T* GameObject::GetComponent() const {
  auto as = CastTo<T>();
  for (const auto& c : components_) {
    if (T* t = as(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  auto as = CastTo<T>();
  for (const auto& c : components_) {
    if (T* t = as(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
void GameObject::Collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  auto as = CastTo<T>();
  for (const auto& c : components_) {
    if (T* t = as(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (int i = 0; i < ChildCount(); ++i) {
    ChildObject(i)->Collect(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Collect(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Collect(out, includeInactive, false);
  return out;
}

}  // namespace engine
