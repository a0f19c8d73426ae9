/*
 * Registers ProcessMessageDTO as a record for use inside a batch claim.
 */
#include "foundation/messages/ProcessMessageDTO.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::ProcessMessageDTO) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("ProcessMessageDTO"));
  KX_PROPERTY("message_category", messageCategory);
  KX_PROPERTY("message_type", messageType);
  KX_PROPERTY("message_id", messageId);
  KX_PROPERTY("message_items", messageItems);
  // Part of the wire form here, whereas ProcessMessageAction keeps its properties local.
  KX_PROPERTY("message_properties", properties);
}
