/*
 * Plays one clip through one source and removes its own game object when stopped. Every start goes
 * through Loaded, which puts the clip on the source first; without a source the setters and starts
 * do nothing and the getters answer neutral values. Fades are routines that rewrite the source's
 * volume each frame, and Stop ends a running fade before it begins its own.
 */
#include "audio/events/EngineAudioEvent.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace Vantorel::Audio {

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// An event without a source counts as a one-shot, so a request for it still ends after Length.
bool EngineAudioEvent::IsOneShot() const { return !audioSource || !audioSource->loop(); }

float EngineAudioEvent::Length() const { return clip ? static_cast<float>(clip->length()) : 0.0f; }

bool EngineAudioEvent::IsPlaying() const { return audioSource && audioSource->isPlaying(); }

bool EngineAudioEvent::IsMute() const { return audioSource && audioSource->mute(); }

void EngineAudioEvent::SetIsMute(bool mute) {
  if (audioSource) audioSource->SetMute(mute);
}

float EngineAudioEvent::Volume() const { return audioSource ? audioSource->volume() : 0.0f; }

void EngineAudioEvent::SetVolume(float volume) {
  if (audioSource) audioSource->SetVolume(volume);
}

float EngineAudioEvent::Time() const {
  return audioSource ? static_cast<float>(audioSource->time()) : 0.0f;
}

void EngineAudioEvent::SetTime(float seconds) {
  // The clip goes on first: putting another clip on the source later would
  // rewind it to 0.
  if (engine::AudioSource* source = Loaded()) source->SetTime(seconds);
}

engine::AudioSource* EngineAudioEvent::Loaded() {
  if (!audioSource) return nullptr;
  audioSource->SetClip(clip);
  return audioSource;
}

void EngineAudioEvent::Play(bool fadeIn) {
  engine::AudioSource* source = Loaded();
  if (!source) return;
  source->Play();
  if (fadeIn && fadeInTime > 0.0f) StartRoutine(FadeIn());
}

// Climbs from silence to the volume the source had when the fade began; a volume set meanwhile is
// overwritten on the next frame. With fadeInTime 0.5, target 0.8 and frames of 0.2 s the levels
// are 0.32, 0.64 and then 0.8, as Lerp clamps 0.6 / 0.5 to 1.
engine::Routine EngineAudioEvent::FadeIn() {
  const float target = audioSource->volume();
  audioSource->SetVolume(0.0f);
  float t = 0.0f;
  while (t < fadeInTime) {
    t += engine::Time::deltaTime();
    audioSource->SetVolume(Lerp(0.0f, target, t / fadeInTime));
    co_await engine::NextFrame{};
  }
}

void EngineAudioEvent::PlayScheduled(double time) {
  if (engine::AudioSource* source = Loaded()) source->PlayScheduled(time);
}

void EngineAudioEvent::Stop(bool fadeOut) {
  // A fade-in still running ends at the level it has reached.
  StopAllRoutines();
  // An inactive object (or one torn down with the engine) runs no routine.
  engine::Engine* running = engine::Engine::TryCurrent();
  if (!gameObject()->activeInHierarchy() || !isActiveAndEnabled() || !running || running->isQuitting()) {
    if (audioSource) audioSource->Stop();
    engine::Object::Destroy(gameObject());
    return;
  }
  StartRoutine(FadeOutAndDestroy(fadeOut));
}

// Without a fade this reaches Stop and Destroy with no wait. With one, it starts from the current
// level, which may be partway through a fade-in.
engine::Routine EngineAudioEvent::FadeOutAndDestroy(bool fadeOut) {
  if (fadeOut && fadeOutTime > 0.0f && audioSource) {
    const float from = audioSource->volume();
    float t = 0.0f;
    while (t < fadeOutTime) {
      t += engine::Time::deltaTime();
      audioSource->SetVolume(Lerp(from, 0.0f, t / fadeOutTime));
      co_await engine::NextFrame{};
    }
  }
  if (audioSource) audioSource->Stop();
  engine::Object::Destroy(gameObject());
}

// The copy constructor takes over the template's source pointer; this step lets the map swap it
// for the copy's own.
void EngineAudioEvent::RemapReferences(const engine::CloneMap& map) { map.Remap(audioSource); }

}  // namespace Vantorel::Audio
