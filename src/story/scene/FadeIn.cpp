/*
 * Starts a fade-in on the main camera's controller and holds the story for the same time.
 */
#include "story/scene/FadeIn.h"

#include "engine/text/Format.h"
#include "stage/camera/CameraController.h"
#include "story/scene/MainCamera.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::FadeIn, Framework::Command);

void FadeIn::OnEnter() {
  if (auto* controller = MainCamera::Get<CameraController>())
    controller->FadeIn(m_fadeTime, ToColor(m_FadeInColor), nullptr);
  // The wait runs on its own, with no callback from the controller, so the story goes on even
  // without one.
  StartRoutine(ContinueAfter(m_fadeTime));
}

std::string FadeIn::GetSummary() const {
  return engine::text::Format("FadeIn to {0} duration:{1}", ColorName(m_FadeInColor), m_fadeTime);
}

engine::Color FadeIn::GetButtonColor() const { return MainCamera::ButtonColor(); }

}  // namespace Framework
