/*
 * Registers ProcessMessageAction as a replay action on the PlayerAsyncReplay channel, whereas the
 * batch action uses Player.
 */
#include "foundation/messages/ProcessMessageAction.h"

#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::ProcessMessageAction) {
  using namespace Kestrix::BaseGame;
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
  KX_PROPERTY_ATTR(ActionParameterAttribute("message_category"), messageCategory);
  KX_PROPERTY_ATTR(ActionParameterAttribute("message_type"), messageType);
  KX_PROPERTY_ATTR(ActionParameterAttribute("message_id"), messageId);
  // The batch entry ProcessMessageDTO uses the same four keys and adds "message_properties".
  KX_PROPERTY_ATTR(ActionParameterAttribute("message_items"), messageItems);
}
