/*
 * Plays music on one looping source and short sounds on extra sources added to the same object.
 * Instance finds the controller or builds one; Awake claims the shared slot and OnDestroy releases
 * it. Each sound's source is removed by a routine once it has finished.
 */
#include "audio/triggers/MusicController.h"

#include "audio/runtime/PersistentInstance.h"
#include "engine/core/GameObject.h"

namespace Framework {

using Vantorel::Audio::PersistentInstance;

MusicController* MusicController::Instance() {
  if (MusicController* existing = PersistentInstance<MusicController>::Find()) return existing;
  engine::GameObject* object = engine::GameObject::Create("MusicController");
  engine::Object::DontDestroyOnLoad(object);
  // The source is added before the controller, so Source can find it from the start.
  object->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
  return object->AddComponent<MusicController>();
}

void MusicController::Awake() { PersistentInstance<MusicController>::Claim(this); }

void MusicController::OnDestroy() { PersistentInstance<MusicController>::Release(this); }

void MusicController::Start() {
  engine::AudioSource* source = Source();
  if (!source) return;
  source->SetPlayOnAwake(false);
  source->SetLoop(true);
}

engine::AudioSource* MusicController::Source() {
  // Looked up once and then kept; a source already bound by a scene is used as it is.
  if (!m_AudioSource) m_AudioSource = GetComponent<engine::AudioSource>();
  return m_AudioSource;
}

void MusicController::PlayMusic(std::shared_ptr<engine::AudioClip> musicClip, float atTime) {
  engine::AudioSource* source = Source();
  if (!source) return;
  source->SetClip(std::move(musicClip));
  // Set after the clip, since the position refers to the clip now on the source.
  source->SetTime(atTime);
  source->Play();
}

void MusicController::StopMusic() {
  if (engine::AudioSource* source = Source()) source->Stop();
}

void MusicController::PlaySound(std::shared_ptr<engine::AudioClip> soundClip, float volume) {
  engine::AudioSource* source = Source();
  if (!source || !soundClip) return;
  // The engine's source plays one clip at a time, so a one-shot gets a voice of
  // its own beside the music, with the music source's settings.
  auto* voice = gameObject()->AddComponent<engine::AudioSource>();
  voice->SetPlayOnAwake(false);
  voice->SetOutputAudioMixerGroup(source->outputAudioMixerGroup());
  voice->SetPitch(source->pitch());
  voice->SetMute(source->mute());
  // The settings are copied once: 0.5 on the source times 0.4 gives 0.2, and later changes to the
  // music source do not reach a sound already playing.
  voice->SetVolume(source->volume() * volume);
  voice->SetClip(std::move(soundClip));
  voice->Play();
  StartRoutine(RemoveWhenDone(voice));
}

void MusicController::PlaySoundAtTime(std::shared_ptr<engine::AudioClip> soundClip, float volume,
                                      float atTime) {
  if (engine::AudioSource* source = Source()) source->SetTime(atTime);
  PlaySound(std::move(soundClip), volume);
}

engine::Routine MusicController::RemoveWhenDone(engine::AudioSource* voice) {
  // The voice may be destroyed during the wait. The handle then turns empty, which ends the wait
  // and skips the Destroy below.
  engine::Handle<engine::AudioSource> handle(voice);
  // g++ 12 destroys a temporary of a co_await expression twice: the predicate
  // owns nothing and reads the frame's handle.
  auto* watched = &handle;
  co_await engine::WaitWhile([watched] { return *watched && (*watched)->isPlaying(); });
  if (engine::AudioSource* gone = handle.Get()) engine::Object::Destroy(gone);
}

}  // namespace Framework
