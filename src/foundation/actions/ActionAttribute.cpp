/*
 * Builds an action's descriptor from its channel and lets declarations adjust it. The constructor
 * derives the pre-handler default, and the setters then override single flags on the same object.
 */
#include "foundation/actions/ActionAttribute.h"

namespace Kestrix::BaseGame {

// HasPreHandler has no default in the class, so it must be set here. OrderPlayer and
// PlayerProgression share value 1 with PlayerAsyncReplay and also yield true; Player, value 2,
// yields false.
ActionAttribute::ActionAttribute(ActionChannel channel, Nullable<std::string> actionName)
    : SerializableDataClassAttribute(std::move(actionName)),
      Channel(channel),
      HasPreHandler(channel == ActionChannel::PlayerAsyncReplay) {}

ActionAttribute& ActionAttribute::SetIsLoginAction(bool value) {
  IsLoginAction = value;
  return *this;
}
ActionAttribute& ActionAttribute::SetIsLogoutAction(bool value) {
  IsLogoutAction = value;
  return *this;
}
ActionAttribute& ActionAttribute::SetIsCheatAction(bool value) {
  IsCheatAction = value;
  return *this;
}
ActionAttribute& ActionAttribute::SetHasPostHandler(bool value) {
  HasPostHandler = value;
  return *this;
}
ActionAttribute& ActionAttribute::SetHasPreHandler(bool value) {
  HasPreHandler = value;
  return *this;
}
ActionAttribute& ActionAttribute::SetIsInternalAction(bool value) {
  IsInternalAction = value;
  return *this;
}

}  // namespace Kestrix::BaseGame
