/*
 * Registers the ActorAction record on top of BaseAction and adds one parameter, protocol_version.
 */
#include "foundation/actions/ActorAction.h"

#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/records/SerializableDataRegistration.h"

namespace Kestrix::BaseGame {

// Pure in the header, yet it needs a body because derived destructors call it.
ActorAction::~ActorAction() {}

}  // namespace Kestrix::BaseGame

KX_RECORD(Kestrix::BaseGame::ActorAction) {
  c.Base<Kestrix::BaseGame::BaseAction>();
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("ActorAction"));
  KX_PROPERTY_ATTR(Kestrix::BaseGame::ActionParameterAttribute("protocol_version"), ProtocolVersion);
}
