#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/playlist/AudioPlayListPlayer.h"
#include "audio/runtime/EngineAudioPlayer.h"
#include "engine/core/Component.h"
#include "foundation/base/OrderedMap.h"

namespace Lanternfall {

// The game's one way to make sound: music by name (a play list when the current
// collection holds the name, else one audio event), tracked by name until it is
// stopped; sound effects by name; stop-all; the mute of the group "main".
class GameAudioManager : public engine::Component {
 public:
  static constexpr const char* FadeInTimeParamName = "FadeInTime";
  static constexpr const char* FadeOutTimeParamName = "FadeOutTime";

  // Made with its request player, play-list player and the audio listener on a
  // new object "GameAudioManager" kept across scene loads, when none exists.
  static GameAudioManager* Instance();

  // The mute of the group "main"; not saved.
  bool IsMute() const;
  void SetIsMute(bool mute);

  // Every name started and not stopped since, also when its sound has ended.
  std::vector<std::string> PlayingBGMList() const;

  void PlayBGM(const std::string& evt, float fadeInTime);
  void StopBGM(const std::string& evt, float fadeOutTime);
  void PlaySFX(const std::string& evt, float startTime, float fadeInTime);
  uint64_t PlayLoopSFX(const std::string& evt, float fadeInTime);
  void StopLoopSFX(uint64_t instanceId, float fadeOutTime);
  // Play lists end at once (their next items dropped), every request stops at
  // once, and nothing stays tracked.
  void StopAll();

  Vantorel::Audio::EngineAudioPlayer* audioPlayer = nullptr;
  Vantorel::Audio::AudioPlayListPlayer* audioListPlayer = nullptr;
  Kestrix::BaseGame::OrderedMap<std::string, uint64_t> bgmInstance;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Lanternfall
