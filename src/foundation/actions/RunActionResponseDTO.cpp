/*
 * Maps a batch reply onto three wire keys; data starts as an empty container, not as null.
 */
#include "foundation/actions/RunActionResponseDTO.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::RunActionResponseDTO) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("RunActionResponseDTO"));
  KX_PROPERTY("error_code", ErrorCode);
  KX_PROPERTY("error_message", ErrorMessage);
  KX_PROPERTY("data", Data);
}
