#pragma once
#include "engine/core/Event.h"

namespace Framework::Utils {

// A web request in flight, as far as an awaiter needs it: whether it is done,
// and an event raised once when it completes.
class IWebRequestOperation {
 public:
  virtual ~IWebRequestOperation() = default;
  virtual bool isDone() const = 0;
  virtual engine::Event<>& completed() = 0;
};

}  // namespace Framework::Utils
