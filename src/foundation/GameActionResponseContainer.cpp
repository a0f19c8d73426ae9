/*
 * Registers the response container, whose Responses member is mapped to the key "responses".
 */
#include "foundation/GameActionResponseContainer.h"

#include "foundation/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::GameActionResponseContainer) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("GameActionResponseContainer"));
  KX_PROPERTY("responses", Responses);
}
