/*
 * Starts a fade-out on the main camera's controller and holds the story for the same time.
 */
#include "story/scene/FadeOut.h"

#include "engine/text/Format.h"
#include "stage/camera/CameraController.h"
#include "story/scene/MainCamera.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::FadeOut, Framework::Command);

void FadeOut::OnEnter() {
  if (auto* controller = MainCamera::Get<CameraController>())
    controller->FadeOut(m_fadeTime, ToColor(m_FadeOutColor), nullptr);
  // Timed separately from the controller, which gets a null callback, so a missing controller does
  // not stop the story.
  StartRoutine(ContinueAfter(m_fadeTime));
}

std::string FadeOut::GetSummary() const {
  return engine::text::Format("FadeOut from {0} duration:{1}", ColorName(m_FadeOutColor), m_fadeTime);
}

engine::Color FadeOut::GetButtonColor() const { return MainCamera::ButtonColor(); }

}  // namespace Framework
