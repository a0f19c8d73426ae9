/*
 * Defines the abstract record base's destructor and registers the class.
 */
#include "foundation/world/GameData.h"

#include "foundation/records/SerializableDataRegistration.h"

namespace Kestrix::BaseGame {

// Though pure virtual, it needs a body, because derived destructors call it.
GameData::~GameData() = default;

}  // namespace Kestrix::BaseGame

KX_RECORD(Kestrix::BaseGame::GameData) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("GameData"));
}
