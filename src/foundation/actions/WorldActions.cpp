// Record declarations of the world actions: heartbeat, rename, tracker, logout, cheat.
#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/login/ChangeProfileName.h"
#include "foundation/login/Cheat.h"
#include "foundation/login/HeartBeat.h"
#include "foundation/login/LogoutRequest.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "foundation/tracking/Track.h"

using Kestrix::BaseGame::ActionAttribute;
using Kestrix::BaseGame::ActionChannel;
using Kestrix::BaseGame::ActionParameterAttribute;

// Declares no parameter beyond the protocol_version declared by ActorAction.
KX_RECORD(Kestrix::BaseGame::HeartBeat) {
  c.Base<Kestrix::BaseGame::ActorAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
}

KX_RECORD(Kestrix::BaseGame::ChangeProfileName) {
  c.Base<Kestrix::BaseGame::ActorAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  // The attribute carries the wire name, so new_name must stay as it is even if the member newName
  // is renamed.
  KX_FIELD_ATTR(ActionParameterAttribute("new_name"), newName);
}

// Built on BaseAction rather than ActorAction, so protocol_version is not among its parameters.
KX_RECORD(Kestrix::BaseGame::Track) {
  c.Base<Kestrix::BaseGame::BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  KX_PROPERTY_ATTR(ActionParameterAttribute("tracker"), Tracker);
}

KX_RECORD(Kestrix::BaseGame::LogoutRequest) {
  c.Base<Kestrix::BaseGame::BaseAction>();
  // Uses the replay channel although its base is BaseAction, not ReplayAction; the channel comes
  // from the attribute, not from the base class. The pre-handler is switched off, as for the
  // checkpoint actions.
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetIsLogoutAction(true).SetHasPreHandler(false));
}

KX_RECORD(Kestrix::BaseGame::Cheat) {
  c.Base<Kestrix::BaseGame::ReplayAction>();
  // Unlike the checkpoint actions, this one leaves HasPreHandler at its default.
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetIsCheatAction(true));
  KX_FIELD_ATTR(ActionParameterAttribute("command"), command);
  KX_FIELD_ATTR(ActionParameterAttribute("args"), args);
  KX_FIELD_ATTR(ActionParameterAttribute("platform"), platform);
  KX_FIELD_ATTR(ActionParameterAttribute("device_id"), deviceId);
}
