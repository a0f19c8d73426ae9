/*
 * Registers ProcessBatchMessagesAction on the Player channel.
 */
#include "foundation/messages/ProcessBatchMessagesAction.h"

#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::ProcessBatchMessagesAction) {
  using namespace Kestrix::BaseGame;
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  // The entries are ProcessMessageDTO records, not actions, so they carry no channel of their own.
  KX_PROPERTY_ATTR(ActionParameterAttribute("messages"), messages);
}
