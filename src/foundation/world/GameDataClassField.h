#pragma once
// Registry entry of one serialized member of a class.
#include <memory>
#include <string>
#include <typeindex>

#include "foundation/records/EnumDeclarationBase.h"
#include "foundation/records/SerializableDataElementKind.h"
#include "foundation/records/SerializableDataFieldAttribute.h"
#include "foundation/records/SerializableDataFieldCollectionType.h"
#include "foundation/records/SerializableDataMemberAccessor.h"
#include "foundation/records/SerializableDataMemberStore.h"

namespace Kestrix::BaseGame {

class GameDataClassHierarchy;

class GameDataClassField {
 public:
  SerializableDataFieldCollectionType CollectionType = SerializableDataFieldCollectionType::Single;
  // The element type: the member's own type for Single, the value type for Hash and Array.
  std::type_index FieldSingleType = typeid(void);
  SerializableDataElementKind ElementKind = SerializableDataElementKind::Unsupported;
  // Registry entry of the element type: a built-in kind, the enumeration entry
  // or a record class; null when the element has no entry (never written).
  const GameDataClassHierarchy* ElementHierarchy = nullptr;
  // Names of an enumeration element; null for other kinds and undeclared enumerations.
  const EnumDeclarationBase* EnumInfo = nullptr;
  std::shared_ptr<const SerializableDataFieldAttribute> DataFieldAttribute;
  // The C++ member's name (error texts name members by it).
  std::string MemberName;
  // A data member (field) or an accessor member (property).
  bool IsProperty = false;
  // A Hash keyed by 32-bit integers.
  bool IntKeyed = false;
  // Generic get and set of the member's value.
  std::shared_ptr<const SerializableDataMemberAccessor> Accessor;
  // The same stores without a virtual call (the text reader's fast path).
  SerializableDataMemberStore Store;

  // The JSON key as the text writer puts it between quotes (escaped once).
  std::string EscapedKey;

  const std::string& JsonKey() const { return DataFieldAttribute->FieldName(); }
};

}  // namespace Kestrix::BaseGame
