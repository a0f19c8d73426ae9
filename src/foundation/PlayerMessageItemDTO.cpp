/*
 * Declares the record form of a message item, with ItemId under the shorter key "id".
 */
#include "foundation/PlayerMessageItemDTO.h"

#include "foundation/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::PlayerMessageItemDTO) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("PlayerMessageItemDTO"));
  KX_PROPERTY("id", ItemId);
  KX_PROPERTY("amount", Amount);
}
