#pragma once
#include <unordered_map>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

// Pairs each object of an original tree with its copy while Instantiate runs,
// so a copied component can point its references into the copy. References to
// objects outside the copied tree stay as they are.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { map_[original] = copy; }

  template <class T>
  T* Map(T* object) const {
    auto it = map_.find(object);
    if (it == map_.end()) return object;
    return dynamic_cast<T*>(it->second);
  }
  template <class T>
  void Remap(T*& object) const {
    object = Map(object);
  }
  template <class T>
  void Remap(Handle<T>& handle) const {
    if (T* object = handle.Get()) handle = Map(object);
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace engine
