/*
 * Registers the content base under its own class name, with no fields.
 */
#include "foundation/tracking/SerializableTrackerContent.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::SerializableTrackerContent) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("SerializableTrackerContent"));
}
