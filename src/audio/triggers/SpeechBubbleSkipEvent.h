#pragma once
#include "game/shell/GameEvent.h"
#include "game/shell/GameEventEnum.h"
#include "game/shell/GameEventOperateEnum.h"
#include "game/shell/GameEventOperaterResultEnum.h"

namespace Lanternfall {

// Published by the speech bubble each time a line's writing ends.
class SpeechBubbleSkipEvent : public GameEvent {
 public:
  VANTOREL_EVENT(SpeechBubbleSkipEvent, GameEvent)

  SpeechBubbleSkipEvent()
      : GameEvent(static_cast<int32_t>(GameEventEnum::SpeechBubble),
                  static_cast<int32_t>(GameEventOperateEnum::Skip),
                  static_cast<int32_t>(GameEventOperaterResultEnum::Success)) {}
};

}  // namespace Lanternfall
