/*
 * Connects a map member of a configuration to the list it is filled from. The macro records the
 * member's name, its list's name and a typed Store function for the declaring class;
 * GameConfigBase later resolves the list by name and passes Store the keyed elements.
 */
#pragma once
// A map member of a configuration filled, by element key, from a list member
// of the same class. Declared inside the configuration's KX_RECORD body:
//   KX_CONFIG_CACHE(Kestrix::BaseGame::GameConfigCacheAttribute("elements"), elementDict);
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/records/ClassDeclaration.h"
#include "foundation/config/GameConfigBase.h"
#include "foundation/base/OrderedMap.h"

namespace Kestrix::BaseGame {

class GameConfigCacheAttribute {
 public:
  explicit GameConfigCacheAttribute(std::string referenceField) : ReferenceField(std::move(referenceField)) {}
  std::string ReferenceField;
};

class GameConfigCacheDeclarations {
 public:
  static void Add(std::type_index configType, GameConfigCacheInfo info);
  // Own ones only; the caller walks the bases.
  static std::vector<GameConfigCacheInfo> Of(std::type_index configType);
};

// T is the class being declared and C the class that owns the member, which may be a base of T,
// since &Self::m has the type of the class where m was declared.
template <class T, class C, class X>
void DeclareGameConfigCache(ClassDeclaration<T>&, const GameConfigCacheAttribute& attribute, const char* memberName,
                            Nullable<OrderedMap<std::string, std::shared_ptr<X>>> C::*member) {
  static_assert(std::is_base_of_v<GameConfigBase, T>, "cache members belong to configurations");
  GameConfigCacheInfo info;
  info.ReferenceFieldName = attribute.ReferenceField;
  info.MemberName = memberName;
  info.Store = [member](SerializableDataBase& owner,
                        std::vector<std::pair<std::string, std::shared_ptr<SerializableDataBase>>> elements) {
    // Filled locally and moved into the member last, so a throw leaves the old map in place. With
    // keys a, b, a, the third Add fails and nothing is stored.
    OrderedMap<std::string, std::shared_ptr<X>> map;
    for (auto& [key, element] : elements) {
      // A null element fails this cast too and is reported like one of the wrong type.
      auto typed = std::dynamic_pointer_cast<X>(element);
      if (!typed) throw std::runtime_error("element under key '" + key + "' does not fit cache member");
      if (!map.Add(key, std::move(typed))) throw std::runtime_error("An item with the same key has already been added. Key: " + key);
    }
    static_cast<C&>(owner).*member = std::move(map);
  };
  GameConfigCacheDeclarations::Add(typeid(T), std::move(info));
}

}  // namespace Kestrix::BaseGame

// Expects the names c, the class declaration, and Self, the class, to be in scope where it is
// used.
#define KX_CONFIG_CACHE(attr, m) ::Kestrix::BaseGame::DeclareGameConfigCache(c, attr, #m, &Self::m)
