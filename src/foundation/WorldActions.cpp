// Record declarations of the world actions: heartbeat, rename, tracker, logout, cheat.
#include "foundation/ActionAttribute.h"
#include "foundation/ActionParameterAttribute.h"
#include "foundation/ChangeProfileName.h"
#include "foundation/Cheat.h"
#include "foundation/HeartBeat.h"
#include "foundation/LogoutRequest.h"
#include "foundation/SerializableDataRegistration.h"
#include "foundation/Track.h"

using Kestrix::BaseGame::ActionAttribute;
using Kestrix::BaseGame::ActionChannel;
using Kestrix::BaseGame::ActionParameterAttribute;

// ActionLibrary follows Base links from here through ActorAction's declaration, so that class must
// be declared as well for the heartbeat to be found.
KX_RECORD(Kestrix::BaseGame::HeartBeat) {
  c.Base<Kestrix::BaseGame::ActorAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
}

// The member newName goes under the parameter name "new_name".
KX_RECORD(Kestrix::BaseGame::ChangeProfileName) {
  c.Base<Kestrix::BaseGame::ActorAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  KX_FIELD_ATTR(ActionParameterAttribute("new_name"), newName);
}

// On the Player channel HasPreHandler stays false, so no local step precedes sending.
KX_RECORD(Kestrix::BaseGame::Track) {
  c.Base<Kestrix::BaseGame::BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  KX_PROPERTY_ATTR(ActionParameterAttribute("tracker"), Tracker);
}

// The replay channel turns HasPreHandler on; the last call in the chain turns it off again,
// leaving a replay-channel logout without a local step.
KX_RECORD(Kestrix::BaseGame::LogoutRequest) {
  c.Base<Kestrix::BaseGame::BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetIsLogoutAction(true).SetHasPreHandler(false));
}

// Unlike LogoutRequest, this keeps the pre-handler that the replay channel turns on, and it also
// marks the action as a cheat.
KX_RECORD(Kestrix::BaseGame::Cheat) {
  c.Base<Kestrix::BaseGame::ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetIsCheatAction(true));
  KX_FIELD_ATTR(ActionParameterAttribute("command"), command);
  KX_FIELD_ATTR(ActionParameterAttribute("args"), args);
  KX_FIELD_ATTR(ActionParameterAttribute("platform"), platform);
  KX_FIELD_ATTR(ActionParameterAttribute("device_id"), deviceId);
}
