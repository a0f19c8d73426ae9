#pragma once
// One declared member of a record class, as the declaration gives it.
#include <memory>
#include <string>
#include <typeindex>

#include "foundation/records/SerializableDataElementKind.h"
#include "foundation/records/SerializableDataFieldAttribute.h"
#include "foundation/records/SerializableDataFieldCollectionType.h"
#include "foundation/records/SerializableDataMemberAccessor.h"
#include "foundation/records/SerializableDataMemberStore.h"

namespace Kestrix::BaseGame {

struct SerializableDataMemberDeclaration {
  std::shared_ptr<const SerializableDataFieldAttribute> attribute;
  std::string memberName;  // the C++ member's name
  bool isProperty = false;
  // None: declared but not a serialized member (maps keyed by other than text).
  SerializableDataFieldCollectionType shape = SerializableDataFieldCollectionType::None;
  SerializableDataElementKind kind = SerializableDataElementKind::Unsupported;
  std::type_index elementType = typeid(void);
  bool intKeyed = false;
  std::shared_ptr<const SerializableDataMemberAccessor> accessor;
  SerializableDataMemberStore store;
};

}  // namespace Kestrix::BaseGame
