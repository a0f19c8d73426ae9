/*
 * Keeps one sound player for all triggers and forwards sound names to it.
 */
#include "ui/helpers/UIEventAudioPlayer.h"

namespace Lanternfall::UI {

namespace {
std::shared_ptr<IUISoundPlayer> g_player;
}  // namespace

void UIEventAudioPlayer::SetSoundPlayer(std::shared_ptr<IUISoundPlayer> player) { g_player = std::move(player); }

std::shared_ptr<IUISoundPlayer> UIEventAudioPlayer::SoundPlayer() { return g_player; }

void UIEventAudioPlayer::Play(std::string value) {
  // The local copy keeps the player alive through the call, even if another is installed
  // meanwhile.
  if (std::shared_ptr<IUISoundPlayer> player = g_player) player->PlaySFX(value, 0, 0);
}

}  // namespace Lanternfall::UI
