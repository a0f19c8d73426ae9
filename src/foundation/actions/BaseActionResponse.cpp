#include "foundation/actions/BaseActionResponse.h"

#include "foundation/records/SerializableDataRegistration.h"

// Fields, so that a derived answer's own properties come after them on the wire.
KX_RECORD(Kestrix::BaseGame::BaseActionResponse) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("BaseActionResponse"));
  KX_FIELD("error_code", ErrorCode);
  KX_FIELD("error_message", ErrorMessage);
  KX_FIELD("result", Result);
}
