/*
 * Declares the record form of a queued action: the action itself, its local time and its sequence
 * number.
 */
#include "foundation/actions/ActionItem.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::ActionItem) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("ActionItem"));
  KX_PROPERTY("action", Action);
  KX_PROPERTY("time", Time);
  KX_PROPERTY("sequence_id", SequenceId);
}
