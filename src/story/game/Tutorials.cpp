/*
 * Implements three story commands that differ in when they continue: one after a countdown over
 * frames, one before its routine starts, and one right after writing a flag. The sharing tutorial
 * keeps its two flags in PlayerPrefs as 0 or 1, and each setter saves at once.
 */
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "stage/characters/CharacterManager.h"
#include "story/game/PhoneEnds.h"
#include "story/game/ShowTutorial.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"

namespace Harborlight {

LNF_STORY_COMMAND(Harborlight::PhoneEnds, Framework::Command);
LNF_STORY_COMMAND(Harborlight::ShowTutorial, Framework::Command);
LNF_STORY_COMMAND(Harborlight::SharingTutorial, Framework::Command);

void PhoneEnds::OnEnter() {
  // Set on each entry, so a command that runs a second time waits the full second again.
  m_waitTimer = kWaitSeconds;
  StartRoutine(CountDown());
}

engine::Routine PhoneEnds::CountDown() {
  while (true) {
    co_await engine::NextFrame{};
    // The timer is tested before the frame's time is taken off, so the story continues one frame
    // after it runs out. With frames of 0.4 s it goes 1, 0.6, 0.2, -0.2, and the fourth frame ends
    // the loop.
    if (m_waitTimer <= 0) break;
    m_waitTimer -= engine::Time::deltaTime();
  }
  Continue();
}

void ShowTutorial::OnEnter() {
  // Continued first, so no type can hold the story up.
  Continue();
  switch (m_TutoType) {
    case TutorialType::HoldDecision:
      StartRoutine(HoldDecision());
      break;
    case TutorialType::Scroll:
      StartRoutine(Scroll());
      break;
    case TutorialType::AffinityCheck:
      StartRoutine(AffinityCheck());
      break;
  }
}

engine::Routine ShowTutorial::HoldDecision() {
  co_await engine::NextFrame{};
  if (Framework::Story* story = GetStory()) (void)story->executingCommand();
}

namespace {

bool CharacterOnScreen() {
  auto* manager = Framework::CharacterManager::active();
  return manager && !manager->charactersOnScreen().empty();
}

float CameraX() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->gameObject()->transform()->position().x : 0.0f;
}

}  // namespace

engine::Routine ShowTutorial::Scroll() {
  // The exact comparison with the starting x makes the smallest camera movement end the wait. As a
  // missing camera reads as 0, a main camera that first appears at x = 3 ends it too.
  const float startX = CameraX();
  while (!CharacterOnScreen() && CameraX() == startX) co_await engine::NextFrame{};
}

engine::Routine ShowTutorial::AffinityCheck() { co_await engine::NextFrame{}; }

// A key that was never written reads as 0, which means not shown.
bool SharingTutorial::wasShown() { return engine::PlayerPrefs::GetInt(kShownKey, 0) != 0; }
bool SharingTutorial::wasTriggered() { return engine::PlayerPrefs::GetInt(kTriggeredKey, 0) != 0; }

void SharingTutorial::SetWasShown(bool shown) {
  engine::PlayerPrefs::SetInt(kShownKey, shown ? 1 : 0);
  engine::PlayerPrefs::Save();
}

void SharingTutorial::SetWasTriggered(bool triggered) {
  engine::PlayerPrefs::SetInt(kTriggeredKey, triggered ? 1 : 0);
  engine::PlayerPrefs::Save();
}

void SharingTutorial::OnEnter() {
  // Once the tutorial has been shown, entering this command again leaves the triggered flag as it
  // is.
  if (engine::PlayerPrefs::GetInt(kShownKey, 0) == 0) SetWasTriggered(true);
  Continue();
}

}  // namespace Harborlight
