/*
 * Registers PlayerMessageListDto as a record whose messages sit under "msgs".
 */
#include "foundation/messages/PlayerMessageListDto.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::PlayerMessageListDto) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("PlayerMessageListDto"));
  KX_PROPERTY("msgs", Msgs);
}
