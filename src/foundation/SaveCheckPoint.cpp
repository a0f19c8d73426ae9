/*
 * Declares the checkpoint action on the replay channel.
 */
#include "foundation/SaveCheckPoint.h"

#include "foundation/ActionAttribute.h"
#include "foundation/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::SaveCheckPoint) {
  using namespace Kestrix::BaseGame;
  c.Base<ReplayAction>();
  // That channel alone would set HasPreHandler to true, so the setter must follow to clear it.
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetHasPreHandler(false));
}
