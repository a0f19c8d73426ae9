#pragma once
#include <cstdint>
#include <memory>

#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

// One queued action of a batch, with the action time it was run at locally
// and its sequence number on its channel.
class ActionItem : public SerializableDataBase {
 public:
  std::shared_ptr<BaseAction> Action;
  int64_t Time = 0;
  int64_t SequenceId = 0;
};

}  // namespace Kestrix::BaseGame
