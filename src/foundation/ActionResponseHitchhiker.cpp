/*
 * Registers the record under its serializable class name, with no properties listed.
 */
#include "foundation/ActionResponseHitchhiker.h"

#include "foundation/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::ActionResponseHitchhiker) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("ActionResponseHitchhiker"));
}
