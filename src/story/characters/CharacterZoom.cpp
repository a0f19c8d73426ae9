/*
 * Applies a zoom preset to a registered character and builds the summary line for that step.
 */
#include "story/characters/CharacterZoom.h"

#include "engine/text/Format.h"
#include "stage/characters/Character.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::CharacterZoom, Framework::Command);

void CharacterZoom::OnEnter() {
  if (Character* character = RegisteredCharacter()) {
    if (character->isVisible()) {
      character->SetZoom(Zoom.value_or(""), m_ZoomTime, m_Alpha, m_ZoomBackground);
    } else {
      character->SetZoom(Zoom.value_or(""), 0, false, m_ZoomBackground);
    }
  }
  // Runs even when no character is registered, so a missing character skips the zoom without
  // holding up the story.
  Continue();
}

std::string CharacterZoom::GetSummary() const {
  return engine::text::Format("{0} is {1}{2}{3} duration:{4}", DisplayName("???"), Zoom.value_or(""),
                              m_Alpha ? " by alpha" : "", m_ZoomBackground ? " with background" : "", m_ZoomTime);
}

}  // namespace Framework
