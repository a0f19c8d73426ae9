/*
 * Registers the tracker record with its class name and the keys "name" and "content".
 */
#include "foundation/tracking/SerializableTracker.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::SerializableTracker) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("SerializableTracker"));
  KX_PROPERTY("name", TrackerName);
  KX_PROPERTY("content", Content);
}
