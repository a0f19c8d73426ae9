/*
 * Ends the story by handing over to StoryEnd's fade, with the camera controller cached in Awake
 * and passed through StoryEnd's lookup again at entry.
 */
#include "story/game/BackToMainMenu.h"

#include "story/game/StoryEnd.h"
#include "story/scene/MainCamera.h"

namespace Lanternfall {

LNF_STORY_COMMAND(Lanternfall::BackToMainMenu, Framework::Command);

void BackToMainMenu::Awake() { m_camController = Framework::MainCamera::Get<Framework::CameraController>(); }

Framework::CameraController* BackToMainMenu::camController() { return StoryEnd::FindCamController(m_camController); }

void BackToMainMenu::OnEnter() { StartRoutine(StoryEnd::FadeOutAndGoHome(camController())); }

}  // namespace Lanternfall
