/*
 * Defines the ActorAction destructor and registers the record with BaseAction as its base,
 * exposing ProtocolVersion as the action parameter "protocol_version".
 */
#include "foundation/ActorAction.h"

#include "foundation/ActionParameterAttribute.h"
#include "foundation/SerializableDataRegistration.h"

namespace Kestrix::BaseGame {

ActorAction::~ActorAction() {}

}  // namespace Kestrix::BaseGame

KX_RECORD(Kestrix::BaseGame::ActorAction) {
  c.Base<Kestrix::BaseGame::BaseAction>();
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("ActorAction"));
  KX_PROPERTY_ATTR(Kestrix::BaseGame::ActionParameterAttribute("protocol_version"), ProtocolVersion);
}
