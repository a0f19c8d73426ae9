/*
 * Stores a member's key, version range and enumeration method, clamping the versions as they are
 * set so that IsAvailalbe can compare them directly.
 */
#include "foundation/records/SerializableDataFieldAttribute.h"

namespace Kestrix::BaseGame {

SerializableDataFieldAttribute::SerializableDataFieldAttribute(std::string fieldName)
    : m_FieldName(std::move(fieldName)) {}

SerializableDataFieldAttribute& SerializableDataFieldAttribute::SetFromVersion(int32_t version) {
  m_FromVersion = version < 2 ? 1 : version;
  return *this;
}

// With from 2 and deprecated 4, IsAvailalbe holds for versions 2 and 3.
SerializableDataFieldAttribute& SerializableDataFieldAttribute::SetDeprecatedVersion(int32_t version) {
  m_DeprecatedVersion = version < 0 ? 0 : version;
  return *this;
}

SerializableDataFieldAttribute& SerializableDataFieldAttribute::SetEnumSerializeMethod(SerializeMethod method) {
  m_EnumSerializeMethod = method;
  return *this;
}

}  // namespace Kestrix::BaseGame
