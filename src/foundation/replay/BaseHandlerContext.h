#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/OrderedMap.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class IRandom;

// What a replay handler may depend on besides its action: the action time
// (instead of a clock) and the session's shared generator (instead of any
// other random source), so the client and the server reach the same state.
class BaseHandlerContext {
 public:
  BaseHandlerContext(int64_t actionTime, std::shared_ptr<IRandom> random)
      : ActionTime(actionTime), Random(std::move(random)) {}
  virtual ~BaseHandlerContext() = default;

  int64_t ActionTime = 0;  // Unix seconds
  std::shared_ptr<IRandom> Random;
  // Scratch values shared by the handlers of one action; none unless set.
  Nullable<OrderedMap<std::string, std::any>> SharedHandlerContext;
};

}  // namespace Kestrix::BaseGame
