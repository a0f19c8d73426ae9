#pragma once
#include <typeinfo>

#include "engine/ui/core/RectTransform.h"

namespace engine {

// A dynamic_cast compares type names across the shared libraries, string by
// string, and the layout pass asks it of every node and its parents each
// frame. A transform is nearly always exactly one or the other.
inline const RectTransform* AsRectTransform(const Transform* t) {
  if (!t) return nullptr;
  const std::type_info& type = typeid(*t);
  if (type == typeid(RectTransform)) return static_cast<const RectTransform*>(t);
  if (type == typeid(Transform)) return nullptr;
  return dynamic_cast<const RectTransform*>(t);
}

inline RectTransform* AsRectTransform(Transform* t) {
  return const_cast<RectTransform*>(AsRectTransform(static_cast<const Transform*>(t)));
}

}  // namespace engine
