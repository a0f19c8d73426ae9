#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

// The event of a UI control or screen, with two kinds of listeners kept apart:
//   scene-bound (persistent) listeners, set up with the screen (a target object
//   and the name of its operation); a copy of the screen keeps them, pointed
//   at the copied targets;
//   code-added (run-time) listeners, added and removed by code; a copy starts
//   without them, and RemoveAllListeners drops only these.
// Invoke calls the scene-bound listeners in their order, then the code-added
// ones (an engine::Event: same order and removal rules). A scene-bound listener
// whose target is destroyed is skipped.
template <class... Args>
class UIEvent {
 public:
  using Function = std::function<void(Args...)>;
  using Token = typename Event<Args...>::Token;
  // A scene-bound call receives its target (the copy's target in a copy).
  using PersistentCall = std::function<void(Object* target, Args...)>;

  UIEvent() = default;
  UIEvent(const UIEvent& other) : persistent_(other.persistent_) {}
  UIEvent& operator=(const UIEvent& other) {
    persistent_ = other.persistent_;
    runtime_.Clear();
    return *this;
  }

  // Code-added listeners.
  Token AddListener(Function f) { return runtime_.Add(std::move(f)); }
  template <class T>
  void AddListener(T* target, void (T::*method)(Args...)) {
    runtime_.Add(target, method);
  }
  void RemoveListener(Token token) { runtime_.Remove(token); }
  template <class T>
  void RemoveListener(T* target, void (T::*method)(Args...)) {
    runtime_.Remove(target, method);
  }
  void RemoveAllListeners() { runtime_.Clear(); }
  size_t runtimeListenerCount() const { return runtime_.size(); }

  // Scene-bound listeners.
  void AddPersistentListener(Object* target, std::string methodName, PersistentCall call) {
    persistent_.push_back({Handle<Object>(target), std::move(methodName), std::move(call)});
  }
  template <class T>
    requires std::is_base_of_v<Object, T>
  void AddPersistentListener(T* target, std::string methodName, void (T::*method)(Args...)) {
    AddPersistentListener(target, std::move(methodName), [method](Object* o, Args... args) {
      if (T* t = dynamic_cast<T*>(o)) (t->*method)(args...);
    });
  }
  // A scene-bound call of an operation with one fixed argument (a sound name, say).
  template <class T, class A, class V>
    requires std::is_base_of_v<Object, T>
  void AddPersistentListener(T* target, std::string methodName, void (T::*method)(A), V value) {
    AddPersistentListener(target, std::move(methodName), [method, value](Object* o, Args...) {
      if (T* t = dynamic_cast<T*>(o)) (t->*method)(value);
    });
  }
  bool HasPersistentListeners() const { return !persistent_.empty(); }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  // Empty / null past the end.
  std::string GetPersistentMethodName(int index) const {
    return index >= 0 && index < GetPersistentEventCount() ? persistent_[index].methodName : std::string();
  }
  Object* GetPersistentTarget(int index) const {
    return index >= 0 && index < GetPersistentEventCount() ? persistent_[index].target.Get() : nullptr;
  }
  // Calls only the scene-bound listener at index (skipped when its target is gone).
  void InvokePersistent(int index, Args... args) const {
    if (index < 0 || index >= GetPersistentEventCount()) return;
    const Persistent& p = persistent_[index];
    if (Object* target = p.target.Get()) p.call(target, args...);
  }

  void Invoke(Args... args) const {
    std::vector<Persistent> persistent = persistent_;
    for (const Persistent& p : persistent) {
      if (Object* target = p.target.Get()) p.call(target, args...);
    }
    runtime_.Invoke(args...);
  }

  // Points the scene-bound targets into a copied tree (from RemapReferences).
  void Remap(const CloneMap& map) {
    for (Persistent& p : persistent_) map.Remap(p.target);
  }

 private:
  struct Persistent {
    Handle<Object> target;
    std::string methodName;
    PersistentCall call;
  };
  std::vector<Persistent> persistent_;
  Event<Args...> runtime_;
};

}  // namespace engine
