/*
 * Plays the wake-up through the current eye overlay and continues the story from its callback.
 */
#include "story/scene/WakeUp.h"

#include "story/scene/IWakeUpEye.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::WakeUp, Framework::Command);

void WakeUp::OnEnter() {
  // The callback may run later, so it tests a handle before using the command.
  engine::Handle<WakeUp> self = this;
  IWakeUpEye::GetInstance().PlayWakeUp([self] {
    if (self) self->Continue();
  });
}

}  // namespace Framework
