/*
 * Runs the change of place as one coroutine, started on entry. It covers the old scene, sets the
 * camera's start state, swaps the background, then reveals the new one and continues the story.
 * The camera helpers are optional: steps without one are skipped, but the waits still run. With
 * the default flags the waits add up to 4.8 seconds, plus the loading.
 */
#include "story/scene/Location.h"

#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/text/Format.h"
#include "stage/background/Background.h"
#include "stage/camera/CameraController.h"
#include "stage/camera/Parallax.h"
#include "story/scene/MainCamera.h"
#include "story/scene/TimelinePlayer.h"
#include "story/services/StoryServices.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::Location, Framework::Command);

void Location::OnEnter() { StartRoutine(ChangeLocation()); }

engine::Routine Location::ChangeLocation() {
  engine::Handle<CameraController> controller = MainCamera::Get<CameraController>();
  engine::Handle<Parallax> parallax = MainCamera::Get<Parallax>();
  const engine::Color black{0, 0, 0, 1};
  if (parallax) parallax->SetEnabled(false);

  if (m_FadeOut) {
    if (controller) controller->FadeOut(fadeTime, black, nullptr);
    co_await engine::WaitForSeconds(fadeTime);
  } else if (m_FadeIn) {
    // Black before the new place fades in.
    if (controller) controller->FadeOut(fadeTimeMin, black, nullptr);
    co_await engine::WaitForSeconds(fadeTimeMin);
  }

  // The pan wins over a timeline: with both set, the timeline is not played. The camera starts at
  // x = -1 so that the later pan to 0 has a way to go.
  if (m_StartAnimation) {
    if (controller) {
      engine::Transform* t = controller->transform();
      engine::Vector3 p = t->localPosition();
      p.x = -1;
      t->SetLocalPosition(p);
    }
  } else if (hasTimeLine()) {
    engine::Handle<TimelinePlayer> player = MainCamera::Get<TimelinePlayer>();
    if (player) player->Play();
    // One frame passes between Play and Pause, and the player is tested again after it.
    co_await engine::NextFrame{};
    if (player) player->Pause();
  }

  if (Background* background = Background::instance()) background->UnloadBgos();
  if (const auto& assets = StoryServices::Current().assets) co_await assets->LoadBackground(m_BackgroundName.value_or(""));

  // Fetched again because the load above may take several frames, and a pointer kept across it
  // could be stale.
  if (Background* background = Background::instance()) {
    background->ResetFade();
    background->Show();
  }
  if (m_StartAnimation && controller) controller->PanToX(0, animationTime, TweenfType::Linear, nullptr);
  if (m_FadeIn && controller) controller->FadeIn(fadeTime, black, nullptr);
  // One wait covers both the pan and the fade-in, which start together; this works because
  // animationTime equals fadeTime.
  if (m_StartAnimation || m_FadeIn) co_await engine::WaitForSeconds(animationTime);

  // Without the pan, a named timeline keeps the parallax off after this command.
  if (parallax && (m_StartAnimation || !hasTimeLine())) parallax->SetEnabled(true);
  if (const auto& pause = StoryServices::Current().pauseView) pause->ShowPauseButton();
  Continue();
}

std::string Location::GetSummary() const {
  if (m_BackgroundName.value_or("").empty()) return "No Location Selected";
  // The dereference relies on the check above, where a null name counts as empty and returns.
  return engine::text::Format("{0} with {1}{2}{3}{4}", *m_BackgroundName, m_FadeOut ? "FadeOut " : "",
                              m_FadeIn ? "FadeIn " : "", m_StartAnimation ? "Animation " : "",
                              m_TimeLineName.value_or(""));
}

std::string Location::GetError() const { return m_BackgroundName.value_or("").empty() ? "No Location Selected" : ""; }

engine::Color Location::GetButtonColor() const { return engine::Color32(229, 225, 162, 255).ToColor(); }

bool Location::Find(const std::string& text) const {
  return m_BackgroundName.value_or("").find(text) != std::string::npos;
}

}  // namespace Framework
