/*
 * Declares the record form of a message list, whose Msgs member goes under "msgs".
 */
#include "foundation/PlayerMessageListDto.h"

#include "foundation/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::PlayerMessageListDto) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("PlayerMessageListDto"));
  KX_PROPERTY("msgs", Msgs);
}
