#pragma once
#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>

namespace engine {

// A weak reference to a scene object or component: once the object is destroyed
// the handle reads as absent (null), where a plain pointer would dangle.
// Main thread only, like the objects themselves.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : object_(object) {
    if (object) alive_ = object->lifeFlag();
  }
  template <class U>
    requires std::convertible_to<U*, T*>
  Handle(const Handle<U>& other) : object_(other.object_), alive_(other.alive_) {}

  T* Get() const { return alive_ && *alive_ ? object_ : nullptr; }
  T* operator->() const {
    T* object = Get();
    if (!object) throw std::runtime_error("the object of this handle has been destroyed");
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  template <class U>
  friend class Handle;
  T* object_ = nullptr;
  std::shared_ptr<const bool> alive_;
};

}  // namespace engine
