#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/json/JsonValue.h"

namespace engine {

class AssetDecodeContext;

// The closed set of component types, and of their fields, that templates in
// bundles may name. Libraries add their component types when they load; a
// template naming anything else is refused.
class ComponentTypeRegistry {
 public:
  // Sets one field from its JSON value; calls context.Fail on a value of the wrong kind.
  using FieldSetter = std::function<void(Component&, const json::JsonValue&, const AssetDecodeContext&)>;
  struct ComponentType {
    std::string name;
    std::function<Component*(GameObject&)> add;
    std::map<std::string, FieldSetter> fields;
  };

  // A second registration of a name replaces the first.
  static void Register(ComponentType type);
  static const ComponentType* Find(const std::string& name);

  template <class T>
  using TypedSetter = std::function<void(T&, const json::JsonValue&, const AssetDecodeContext&)>;
  template <class T>
  static void Register(std::string name, std::map<std::string, TypedSetter<T>> fields) {
    ComponentType type{std::move(name), [](GameObject& o) -> Component* { return o.AddComponent<T>(); }, {}};
    for (auto& field : fields) {
      TypedSetter<T> set = std::move(field.second);
      type.fields.emplace(field.first, [set](Component& c, const json::JsonValue& v, const AssetDecodeContext& ctx) {
        set(static_cast<T&>(c), v, ctx);
      });
    }
    Register(std::move(type));
  }
};

}  // namespace engine
