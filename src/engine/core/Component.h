#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/RoutineHost.h"

namespace engine {

class CloneMap;
class GameObject;
class Transform;

// A part of a scene object with the frame hooks. The engine calls them:
//   Awake        once, when the object is first active (at AddComponent when it already is);
//   OnEnable     each time the component becomes active and enabled;
//   Start        once, before its first Update: at the start of the first Update
//                phase after it was enabled;
//   Update, LateUpdate   every frame while active and enabled;
//   OnDisable    each time it stops being active and enabled, also before OnDestroy;
//   OnDestroy    when destroyed, if it had awoken;
//   OnApplicationQuit    when the engine quits.
// An exception that leaves a hook is logged; the frame goes on.
//
// Instantiate copies a component through Clone; the default copies it with T's
// copy constructor (for a T added with AddComponent<T>). RemapReferences then
// lets the copy point its references into the copied tree.
class Component : public Object, public RoutineHost {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabledState_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  virtual std::unique_ptr<Component> Clone() const;
  virtual void RemapReferences(const CloneMap& map) { (void)map; }

 protected:
  Component() = default;
  // A copy has the original's enabled flag and way of copying, nothing else of its state.
  Component(const Component& other)
      : Object(other), RoutineHost(other), cloner_(other.cloner_), enabled_(other.enabled_) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Engine;
  friend class GameObject;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  // Private, so no override calls these empty bodies: one runs only for a
  // component whose class keeps it, which then leaves that frame pass for good.
  virtual void Update();
  virtual void LateUpdate();

  bool CanRunRoutines() const override;
  std::string RoutineOwnerName() const override;

  GameObject* gameObject_ = nullptr;
  Cloner cloner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool destroying_ = false;
  bool isTransform_ = false;
  int updateSlot_ = -1;  // places in the engine's frame passes
  int lateUpdateSlot_ = -1;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
