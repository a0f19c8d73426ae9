/*
 * Declares the hitchhiker as a named record with no fields of its own.
 */
#include "foundation/actions/ActionResponseHitchhiker.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::ActionResponseHitchhiker) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("ActionResponseHitchhiker"));
}
