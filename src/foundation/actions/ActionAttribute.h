#pragma once
// Class descriptor of an action: the channel it travels on and how the client
// SDK treats it. Inherited, so a derived action without a descriptor keeps it.
#include <string>

#include "foundation/actions/ActionChannel.h"
#include "foundation/records/SerializableDataClassAttribute.h"

namespace Kestrix::BaseGame {

class ActionAttribute : public SerializableDataClassAttribute {
 public:
  // A none or empty action name stands for the class's short name.
  explicit ActionAttribute(ActionChannel channel, Nullable<std::string> actionName = std::nullopt);

  bool Inherited() const override { return true; }

  bool IsAsyncReplayChannel() const { return Channel == ActionChannel::PlayerAsyncReplay; }

  // Declarations change a flag after construction and keep chaining.
  ActionAttribute& SetIsLoginAction(bool value);
  ActionAttribute& SetIsLogoutAction(bool value);
  ActionAttribute& SetIsCheatAction(bool value);
  ActionAttribute& SetHasPostHandler(bool value);
  ActionAttribute& SetHasPreHandler(bool value);
  ActionAttribute& SetIsInternalAction(bool value);

  ActionChannel Channel;
  bool IsLoginAction = false;
  bool IsLogoutAction = false;
  bool IsCheatAction = false;
  bool HasPostHandler = false;
  // Replayed actions are applied locally before they are sent.
  bool HasPreHandler;
  bool IsInternalAction = false;
};

}  // namespace Kestrix::BaseGame
