/*
 * Registers PullMessagesAction on the Player channel.
 */
#include "foundation/messages/PullMessagesAction.h"

#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::PullMessagesAction) {
  using namespace Kestrix::BaseGame;
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  // An entry "ReferralCode" with 12 says that index 12 is the last one held in that category.
  KX_PROPERTY_ATTR(ActionParameterAttribute("start_list"), startList);
}
