/*
 * Stops one piece of music by name and goes on without waiting for the fade-out. The summary and
 * the error text report a command that has nothing to stop.
 */
#include "story/sound/StopMusic.h"

#include <algorithm>

#include "audio/game/GameAudioManager.h"
#include "engine/text/Format.h"
#include "story/utils/StoryUtils.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::StopMusic, Framework::Command);

void StopMusic::OnEnter() {
  Lanternfall::GameAudioManager::Instance()->StopBGM(Event.value_or(""), m_fadeOutTime);
  Continue();
}

std::string StopMusic::GetSummary() const {
  if (Event.value_or("").empty()) return "No music!";
  // Reading *Event is allowed here because the check above has returned for an absent name as well
  // as an empty one.
  return engine::text::Format("Stop the music : {0}  FadeOut:{1}", *Event, m_fadeOutTime);
}

std::string StopMusic::GetError() const {
  if (Event.value_or("").empty()) return "No music!";
  // The list is for this command's own place in its node, so a name can be right at one place and
  // an error at another.
  const auto playing = StoryUtils::GetPlayingMusic(node(), commandIndex());
  if (std::find(playing.begin(), playing.end(), *Event) == playing.end())
    return engine::text::Format("Current music: {0} is not playing!", *Event);
  return "";
}

engine::Color StopMusic::GetButtonColor() const { return engine::Color32(105, 184, 197, 255).ToColor(); }

}  // namespace Framework
