/*
 * Registers an action on the PlayerAsyncReplay channel with no pre-handler and no parameters of
 * its own.
 */
#include "foundation/actions/DeleteCheckPoint.h"

#include "foundation/actions/ActionAttribute.h"
#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::DeleteCheckPoint) {
  using namespace Kestrix::BaseGame;
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetHasPreHandler(false));
}
