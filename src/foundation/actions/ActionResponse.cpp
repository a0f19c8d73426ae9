/*
 * Declares the record form of ActionResponse on top of BaseActionResponse, adding the keys
 * "hitchhiker" and "notification_flags".
 */
#include "foundation/actions/ActionResponse.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_RECORD(Kestrix::BaseGame::ActionResponse) {
  c.Base<Kestrix::BaseGame::BaseActionResponse>();
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("ActionResponse"));
  KX_PROPERTY("hitchhiker", Hitchhiker);
  KX_PROPERTY("notification_flags", NotificationFlags);
}
