/*
 * Declares SerializableTrackerContent as a named record with no fields of its own.
 */
#include "foundation/SerializableTrackerContent.h"

#include "foundation/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::SerializableTrackerContent) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("SerializableTrackerContent"));
}
