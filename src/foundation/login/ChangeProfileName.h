/*
 * An actor action that carries one value, the new profile name.
 */
#pragma once
#include <string>

#include "foundation/actions/ActorAction.h"

namespace Kestrix::BaseGame {

class ChangeProfileName : public ActorAction {
 public:
  Nullable<std::string> newName;  // "new_name"
};

}  // namespace Kestrix::BaseGame
