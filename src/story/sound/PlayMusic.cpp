/*
 * Starts background music or a one-shot effect, as m_isOneShot says. Music lets the story go on at
 * once, while an effect can hold it back for a delay.
 */
#include "story/sound/PlayMusic.h"

#include "audio/game/GameAudioManager.h"
#include "engine/text/Format.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::PlayMusic, Framework::Command);

void PlayMusic::OnEnter() {
  auto* audio = Lanternfall::GameAudioManager::Instance();
  if (!m_isOneShot) {
    audio->PlayBGM(Event.value_or(""), m_fadeInTime);
    Continue();
    return;
  }
  // A one-shot's fade-in field is where the effect starts in its sound.
  audio->PlaySFX(Event.value_or(""), m_fadeInTime, 0);
  // The delay is in milliseconds, so 1500 waits 1.5 s. Zero or less goes on at once, without a
  // routine.
  if (m_delayTime > 0) {
    StartRoutine(ContinueAfter(m_delayTime * 0.001f));
  } else {
    Continue();
  }
}

std::string PlayMusic::GetSummary() const {
  return engine::text::Format("Play the {0}: {1}  FadeIn:{2} {3}", m_isOneShot ? "SFX" : "BGM", Event.value_or(""),
                              m_fadeInTime,
                              m_isOneShot ? engine::text::Format("DelayTime:{0}ms", m_delayTime) : std::string());
}

// An absent name and an empty one both count as no music.
std::string PlayMusic::GetError() const { return Event.value_or("").empty() ? "No music selected" : ""; }

engine::Color PlayMusic::GetButtonColor() const { return engine::Color32(105, 184, 197, 255).ToColor(); }

}  // namespace Framework
