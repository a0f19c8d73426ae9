/*
 * Shows the inverted mute flag and writes changes back inverted: turning the toggle on stores mute
 * as false.
 */
#include "ui/controls/MusicToggle.h"

#include "audio/game/GameAudioManager.h"
#include "ui/core/UIView.h"

namespace Lanternfall::UI {

void MusicToggle::Awake() {
  engine::Toggle* control = toggle.Get();
  if (!UIView::AppRunning() || !control) return;
  control->SetIsOn(!GameAudioManager::Instance()->IsMute());
  // Added after SetIsOn, so showing the initial state doesn't write the flag back.
  control->onValueChanged().AddListener(this, &MusicToggle::OnValueChanged);
}

void MusicToggle::OnValueChanged(bool isOn) { GameAudioManager::Instance()->SetIsMute(!isOn); }

}  // namespace Lanternfall::UI
