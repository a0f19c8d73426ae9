#pragma once
#include <memory>

#include "audio/events/EngineAudioEventBase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"

namespace Vantorel::Audio {

// The one kind of audio event: one clip played through one source of its object.
class EngineAudioEvent : public EngineAudioEventBase {
 public:
  EngineAudioEvent() = default;
  EngineAudioEvent(const EngineAudioEvent& other)
      : EngineAudioEventBase(other), audioSource(other.audioSource), clip(other.clip) {}

  // On the event's own object; a copy points at the copy's source.
  engine::AudioSource* audioSource = nullptr;
  std::shared_ptr<engine::AudioClip> clip;

  bool IsOneShot() const override;
  float Length() const override;
  bool IsPlaying() const override;
  bool IsMute() const override;
  void SetIsMute(bool mute) override;
  float Volume() const override;
  void SetVolume(float volume) override;
  float Time() const override;
  void SetTime(float seconds) override;
  void Play(bool fadeIn) override;
  void PlayScheduled(double time) override;
  void Stop(bool fadeOut) override;

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // The source with the event's clip on it, or null without a source.
  engine::AudioSource* Loaded();
  engine::Routine FadeIn();
  engine::Routine FadeOutAndDestroy(bool fadeOut);
};

}  // namespace Vantorel::Audio
