/*
 * Holds a record class's optional name and a layout version that cannot be set below 1.
 */
#include "foundation/records/SerializableDataClassAttribute.h"

namespace Kestrix::BaseGame {

SerializableDataClassAttribute::SerializableDataClassAttribute(Nullable<std::string> className)
    : m_ClassName(std::move(className)) {}

void SerializableDataClassAttribute::SetNowVersion(int32_t version) {
  m_NowVersion = version < 2 ? 1 : version;
}

}  // namespace Kestrix::BaseGame
