/*
 * Registers a record of the same shape as DeleteCheckPoint's: replay channel, no pre-handler, no
 * added parameters.
 */
#include "foundation/actions/SaveCheckPoint.h"

#include "foundation/actions/ActionAttribute.h"
#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::SaveCheckPoint) {
  using namespace Kestrix::BaseGame;
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetHasPreHandler(false));
}
