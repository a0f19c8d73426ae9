#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/actions/ActionItem.h"

namespace Kestrix::BaseGame {

// One HTTP request of queued actions.
class RunActionParamDTO : public SerializableDataBase {
 public:
  Nullable<std::vector<std::shared_ptr<ActionItem>>> Actions;
  Nullable<std::string> SessionId;
  // Never set by the client.
  Nullable<std::string> ProfileId;
};

}  // namespace Kestrix::BaseGame
