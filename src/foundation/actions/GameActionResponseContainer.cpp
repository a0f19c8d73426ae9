/*
 * Registers the batch answer's record, whose one property is the list of responses.
 */
#include "foundation/actions/GameActionResponseContainer.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::GameActionResponseContainer) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("GameActionResponseContainer"));
  KX_PROPERTY("responses", Responses);
}
