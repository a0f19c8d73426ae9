/*
 * Looks up a group's id by name and registers the record, whose map is serialized under "groups".
 */
#include "foundation/world/ABGroupData.h"

#include "foundation/records/SerializableDataRegistration.h"

namespace Kestrix::BaseGame {

int32_t ABGroupData::GetGroupId(const Nullable<std::string>& groupKey) const {
  if (!groupKey || groupKey->empty() || !Groups) return 0;
  const int32_t* id = Groups->Find(*groupKey);
  // A stored id of 0 cannot be told from a missing group.
  return id ? *id : 0;
}

}  // namespace Kestrix::BaseGame

KX_RECORD(Kestrix::BaseGame::ABGroupData) {
  c.Base<Kestrix::BaseGame::GameData>();
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("ABGroupData"));
  KX_PROPERTY("groups", Groups);
}
