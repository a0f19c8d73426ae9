/*
 * Asks the popup service to open the popup with a callback that continues the story, and continues
 * directly when nothing opened.
 */
#include "story/game/PopUpWindow.h"

#include "engine/device/Log.h"
#include "story/services/StoryServices.h"

LNF_STORY_COMMAND(PopUpWindow, Framework::Command);

void PopUpWindow::OnEnter() {
  auto popUps = Framework::StoryServices::Current().popUps;
  engine::Handle<PopUpWindow> self(this);
  // Stays false without a popup service too, so that case shares the warning path.
  bool opened = false;
  if (popUps) {
    opened = popUps->TryOpen(popUpName, prototype, param, [self] {
      if (self) self->Continue();
    });
  }
  if (!opened) {
    engine::Log::Warning("PopUpWindow: " + popUpName + " (" + prototype + ") not shown");
    Continue();
  }
}
