#pragma once
#include <cstddef>
#include <limits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class Component;

// A dynamic_cast from a component, answered once per dynamic type of the
// component: the cast compares type names along the class hierarchy, and
// searches over every component of the scene ask it of the same few types again
// and again. Where the part cast to lies within an object depends only on the
// object's dynamic type, so the answer is kept as an offset.
// A template only so that GameObject.h can use it before Component is complete.
template <class From>
class BasicCastByType {
 public:
  using Cast = void* (*)(From*);
  explicit BasicCastByType(Cast cast) : cast_(cast) {}

  void* operator()(From* c) {
    const std::type_info* type = &typeid(*c);
    auto it = offsets_.find(type);
    if (it == offsets_.end()) {
      void* cast = cast_(c);
      const std::ptrdiff_t offset =
          cast ? static_cast<char*>(cast) - reinterpret_cast<char*>(c) : kNone;
      it = offsets_.emplace(type, offset).first;
    }
    return it->second == kNone ? nullptr : reinterpret_cast<char*>(c) + it->second;
  }

 private:
  static constexpr std::ptrdiff_t kNone = std::numeric_limits<std::ptrdiff_t>::min();
  Cast cast_;
  std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets_;
};

using CastByType = BasicCastByType<Component>;

}  // namespace engine
