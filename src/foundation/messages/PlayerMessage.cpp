/*
 * Registers PlayerMessage as a record, tying its fields to their snake-case keys and, through
 * "attached_items", to the nested item records.
 */
#include "foundation/messages/PlayerMessage.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::PlayerMessage) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("PlayerMessage"));
  KX_FIELD("msg_index", msgIndex);
  KX_FIELD("msg_id", msgId);
  // Declared as text, so the field can hold a category that PlayerMessageCategory does not list.
  KX_FIELD("msg_category", msgCategory);
  KX_FIELD("msg_type", msgType);
  KX_FIELD("msg_title", msgTitle);
  KX_FIELD("recipient_id", recipientId);
  KX_FIELD("source_id", sourceId);
  KX_FIELD("timestamp", timestamp);
  KX_FIELD("expire_time", expireTime);
  KX_FIELD("is_read", isRead);
  KX_FIELD("hold_after_read", holdAfterRead);
  KX_FIELD("properties", properties);
  KX_FIELD("attached_items", attachedItems);
}
