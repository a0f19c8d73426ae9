#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace Framework {

// An older music player over one looping source; kept for scenes that bind it.
class MusicController : public engine::Component {
 public:
  // Made with its source on a new object "MusicController" kept across scene
  // loads, when none exists.
  static MusicController* Instance();

  engine::AudioSource* m_AudioSource = nullptr;

  void PlayMusic(std::shared_ptr<engine::AudioClip> musicClip, float atTime);
  void StopMusic();
  // Plays the clip once beside the music, at the source's volume times volume.
  void PlaySound(std::shared_ptr<engine::AudioClip> soundClip, float volume);
  void PlaySoundAtTime(std::shared_ptr<engine::AudioClip> soundClip, float volume, float atTime);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::AudioSource* Source();
  engine::Routine RemoveWhenDone(engine::AudioSource* voice);
};

}  // namespace Framework
