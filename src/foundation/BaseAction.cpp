/*
 * Defines the BaseAction destructor and registers the record by class name, without properties.
 */
#include "foundation/BaseAction.h"

#include "foundation/SerializableDataRegistration.h"

namespace Kestrix::BaseGame {

BaseAction::~BaseAction() {}

}  // namespace Kestrix::BaseGame

KX_RECORD(Kestrix::BaseGame::BaseAction) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("BaseAction"));
}
