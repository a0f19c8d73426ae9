/*
 * Registers PlayerMessageItemDTO as a record with an id and an amount.
 */
#include "foundation/messages/PlayerMessageItemDTO.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::PlayerMessageItemDTO) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("PlayerMessageItemDTO"));
  // The key is "id", not "item_id".
  KX_PROPERTY("id", ItemId);
  KX_PROPERTY("amount", Amount);
}
