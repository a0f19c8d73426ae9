/*
 * Turns the parallax off, plays the main camera's timeline for one frame, pauses it and goes on.
 * The timeline name appears only in the summary and does not choose what is played.
 */
#include "story/scene/ReadyTimeLine.h"

#include "engine/routine/Waits.h"
#include "engine/text/Format.h"
#include "story/scene/MainCamera.h"
#include "story/scene/TimelinePlayer.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::ReadyTimeLine, Framework::Command);

void ReadyTimeLine::OnEnter() { StartRoutine(Ready()); }

engine::Routine ReadyTimeLine::Ready() {
  MainCamera::SetParallaxEnabled(false);
  engine::Handle<TimelinePlayer> player = MainCamera::Get<TimelinePlayer>();
  if (player) player->Play();
  co_await engine::NextFrame{};
  // Tested again after the wait; without a player the story still goes on.
  if (player) player->Pause();
  Continue();
}

std::string ReadyTimeLine::GetSummary() const {
  return engine::text::Format("ReadyTimeLine is {0}", m_timeLineName.value_or(""));
}

engine::Color ReadyTimeLine::GetButtonColor() const { return MainCamera::ButtonColor(); }

}  // namespace Framework
