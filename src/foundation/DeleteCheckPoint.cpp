/*
 * Registers a replay action on the PlayerAsyncReplay channel, declared as having no pre-handler.
 */
#include "foundation/DeleteCheckPoint.h"

#include "foundation/ActionAttribute.h"
#include "foundation/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::DeleteCheckPoint) {
  using namespace Kestrix::BaseGame;
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetHasPreHandler(false));
}
