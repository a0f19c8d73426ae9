/*
 * Decides whether one registry entry's class is, or derives from, another's.
 */
#include "foundation/world/GameDataClassHierarchy.h"

#include <algorithm>

namespace Kestrix::BaseGame {

bool GameDataClassHierarchy::IsSameOrDerivedFrom(const GameDataClassHierarchy& base) const {
  if (this == &base) return true;
  if (!IsRecord) return false;
  // The common root matches every record here, so BaseTypes need not list it.
  if (base.ClassType == std::type_index(typeid(SerializableDataBase))) return true;
  if (!base.IsRecord) return false;
  return std::find(BaseTypes.begin(), BaseTypes.end(), base.ClassType) != BaseTypes.end();
}

}  // namespace Kestrix::BaseGame
