/*
 * Registers PlayerProfileDTO as a record with one field, the map under "game_data".
 */
#include "foundation/login/PlayerProfileDTO.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::PlayerProfileDTO) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("PlayerProfileDTO"));
  KX_FIELD("game_data", gameDataList);
}
