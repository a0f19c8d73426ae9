#pragma once
#include "foundation/util/events/BaseEvent.h"

namespace Lanternfall {

// Published once per loaded player, when the daily energy is first checked.
class GameFirstActionEvent : public Vantorel::Events::BaseEvent {
 public:
  VANTOREL_EVENT(GameFirstActionEvent, Vantorel::Events::BaseEvent)
};

}  // namespace Lanternfall
