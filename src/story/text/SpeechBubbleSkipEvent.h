#pragma once
#include "foundation/util/events/BaseEvent.h"

namespace Framework {

// Published on the event bus each time a bubble's writer is done with a line
// (the game-event audio player plays its sound).
class SpeechBubbleSkipEvent : public Vantorel::Events::BaseEvent {
 public:
  VANTOREL_EVENT(SpeechBubbleSkipEvent, Vantorel::Events::BaseEvent)
};

}  // namespace Framework
