/*
 * Declares the batch message action as a Player channel action, which by default has no local
 * pre-handler.
 */
#include "foundation/ProcessBatchMessagesAction.h"

#include "foundation/ActionAttribute.h"
#include "foundation/ActionParameterAttribute.h"
#include "foundation/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::ProcessBatchMessagesAction) {
  using namespace Kestrix::BaseGame;
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  // The parameter attribute supplies the key "messages".
  KX_PROPERTY_ATTR(ActionParameterAttribute("messages"), messages);
}
