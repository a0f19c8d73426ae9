/*
 * Maps a batch request onto three wire keys; its members have no initial values in the header.
 */
#include "foundation/actions/RunActionParamDTO.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::RunActionParamDTO) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("RunActionParamDTO"));
  KX_PROPERTY("actions", Actions);
  KX_PROPERTY("session_id", SessionId);
  KX_PROPERTY("profile_id", ProfileId);
}
