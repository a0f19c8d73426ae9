#pragma once
#include <cstdint>

#include "foundation/util/events/BaseEvent.h"

namespace Lanternfall {

// An event-bus event of a game operation (the speech bubble's skip is one).
class GameEvent : public Vantorel::Events::BaseEvent {
 public:
  VANTOREL_EVENT(GameEvent, Vantorel::Events::BaseEvent)

  GameEvent() = default;
  GameEvent(int32_t eventId, int32_t operateId, int32_t operateResult)
      : eventId(eventId), operateId(operateId), operateResult(operateResult) {}

  int32_t eventId = 0;
  int32_t operateId = 0;
  int32_t operateResult = 0;
};

}  // namespace Lanternfall
