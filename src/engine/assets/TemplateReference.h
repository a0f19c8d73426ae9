#pragma once
#include <string>
#include <string_view>

#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonValue.h"

namespace engine {

// A component field of a template that refers to another component of the same
// tree, written as the name of the object that carries it. Objects are read in
// order, so the one named is the field's own object (its component listed
// earlier), an ancestor, or an object of an earlier branch. Copies of the tree
// follow the reference through the component's RemapReferences.
class TemplateReference {
 public:
  template <class T>
  static T* Find(const Component& from, const json::JsonValue& v, std::string_view what, std::string_view typeName,
                 const AssetDecodeContext& c) {
    const std::string& name = AssetJson::String(v, what, c);
    if (T* found = Search<T>(from.gameObject()->transform()->root(), name)) return found;
    c.Fail(std::string(what) + " names \"" + name + "\", but no object of that name read before it carries a " +
           std::string(typeName));
  }

 private:
  template <class T>
  static T* Search(Transform* t, const std::string& name) {
    if (t->gameObject()->name() == name)
      if (T* found = t->gameObject()->GetComponent<T>()) return found;
    for (Transform* child : t->children())
      if (T* found = Search<T>(child, name)) return found;
    return nullptr;
  }
};

}  // namespace engine
