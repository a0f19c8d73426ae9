#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/actions/ReplayAction.h"

namespace Kestrix::BaseGame {

// A developer command replayed like any other action.
class Cheat : public ReplayAction {
 public:
  Nullable<std::string> command;                      // "command"
  Nullable<std::vector<Nullable<std::string>>> args;  // "args"
  int32_t platform = 0;                               // "platform"
  Nullable<std::string> deviceId;                     // "device_id"
};

}  // namespace Kestrix::BaseGame
