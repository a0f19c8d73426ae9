/*
 * Awake turns the listed events into a map, and while the component is enabled each event from the
 * bus is looked up there. Entries added to the list after Awake are not heard.
 */
#include "audio/triggers/GameEventAudioPlayer.h"

#include "audio/game/GameAudioManager.h"
#include "engine/device/Log.h"
#include "foundation/util/events/EventCenter.h"

namespace Lanternfall {

namespace {

using Vantorel::Events::EventCenter;

GameEventAudioPlayer::Key KeyOf(const GameEvent& e) { return {e.eventId, e.operateId, e.operateResult}; }

}  // namespace

void GameEventAudioPlayer::Awake() {
  for (const Data& entry : events) {
    // emplace leaves an existing key alone, so a repeat cannot replace the first sound.
    if (!eventDic.emplace(KeyOf(entry.evt), entry.sfx).second) {
      engine::Log::Warning("game event (" + std::to_string(entry.evt.eventId) + ", " +
                           std::to_string(entry.evt.operateId) + ", " +
                           std::to_string(entry.evt.operateResult) +
                           ") is listed twice; the first sound is kept");
    }
  }
}

void GameEventAudioPlayer::OnEnable() {
  EventCenter::Instance().Register<GameEvent>({this, &GameEventAudioPlayer::OnGameEvent});
}

// Also runs before the component is destroyed.
void GameEventAudioPlayer::OnDisable() {
  // Names the same object and method as OnEnable, so the bus can match the registration.
  EventCenter::Instance().Unregister<GameEvent>({this, &GameEventAudioPlayer::OnGameEvent});
}

void GameEventAudioPlayer::OnGameEvent(const void*, GameEvent& event) {
  auto it = eventDic.find(KeyOf(event));
  // Events that are not listed are passed over silently.
  if (it != eventDic.end()) GameAudioManager::Instance()->PlaySFX(it->second, 0.0f, 0.0f);
}

}  // namespace Lanternfall
