#pragma once
#include <string>

namespace Lanternfall::UI {

// The game audio facade's one-shot sounds, as the UI sound hooks use them.
// The app installs the facade at start-up (UIEventAudioPlayer::SetSoundPlayer).
class IUISoundPlayer {
 public:
  virtual ~IUISoundPlayer() = default;
  // The sound event of that name, once, from startTime, faded in over fadeIn seconds.
  virtual void PlaySFX(const std::string& eventName, float startTime, float fadeIn) = 0;
};

}  // namespace Lanternfall::UI
