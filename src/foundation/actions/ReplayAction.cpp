/*
 * Registers the ReplayAction record between ActorAction and the concrete replay actions, adding no
 * parameters.
 */
#include "foundation/actions/ReplayAction.h"

#include "foundation/records/SerializableDataRegistration.h"

namespace Kestrix::BaseGame {

// Needed although pure: derived destructors call it.
ReplayAction::~ReplayAction() {}

}  // namespace Kestrix::BaseGame

KX_RECORD(Kestrix::BaseGame::ReplayAction) {
  c.Base<Kestrix::BaseGame::ActorAction>();
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("ReplayAction"));
}
