/*
 * Registers the root action record, which has no parameters and no base.
 */
#include "foundation/actions/BaseAction.h"

#include "foundation/records/SerializableDataRegistration.h"

namespace Kestrix::BaseGame {

// Destructors of derived actions end by calling this body.
BaseAction::~BaseAction() {}

}  // namespace Kestrix::BaseGame

KX_RECORD(Kestrix::BaseGame::BaseAction) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("BaseAction"));
}
