#pragma once
#include <memory>
#include <string>

#include "engine/ui/events/EventTrigger.h"
#include "ui/helpers/IUISoundPlayer.h"

namespace Lanternfall::UI {

// A pointer-event trigger whose scene-bound entries play UI sounds by name.
class UIEventAudioPlayer : public engine::EventTrigger {
 public:
  // The sound event from its start; nothing without a sound player.
  void Play(std::string value);

  static void SetSoundPlayer(std::shared_ptr<IUISoundPlayer> player);
  // The installed sound player; null without one.
  static std::shared_ptr<IUISoundPlayer> SoundPlayer();
};

}  // namespace Lanternfall::UI
