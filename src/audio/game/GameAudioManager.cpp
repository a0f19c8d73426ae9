/*
 * Routes game sound calls to two players on the same object: the play-list player for music whose
 * name the current collection holds, the request player for everything else. The play-list player
 * itself sounds its items through the request player. bgmInstance maps each music name to an id of
 * whichever player took it, and StopBGM picks the player by the same lookup as PlayBGM.
 */
#include "audio/game/GameAudioManager.h"

#include "audio/playlist/AudioPlayListCollection.h"
#include "audio/runtime/PersistentInstance.h"
#include "audio/settings/EngineAudioManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"

namespace Lanternfall {

using Vantorel::Audio::AudioPlayList;
using Vantorel::Audio::AudioPlayListCollection;
using Vantorel::Audio::AudioPlayListPlayer;
using Vantorel::Audio::EngineAudioManager;
using Vantorel::Audio::EngineAudioPlayer;
using Vantorel::Audio::PersistentInstance;

namespace {

std::shared_ptr<AudioPlayList> CurrentPlayList(const std::string& name) {
  auto collection = AudioPlayListCollection::Current();
  return collection ? collection->Find(name) : nullptr;
}

}  // namespace

GameAudioManager* GameAudioManager::Instance() {
  if (GameAudioManager* existing = PersistentInstance<GameAudioManager>::Find()) return existing;
  engine::GameObject* object = engine::GameObject::Create("GameAudioManager");
  engine::Object::DontDestroyOnLoad(object);
  // Awake looks both players up with GetComponent, so they go on the object before the manager
  // does.
  object->AddComponent<EngineAudioPlayer>();
  object->AddComponent<AudioPlayListPlayer>();
  object->AddComponent<engine::AudioListener>();
  return object->AddComponent<GameAudioManager>();
}

void GameAudioManager::Awake() {
  PersistentInstance<GameAudioManager>::Claim(this);
  audioPlayer = GetComponent<EngineAudioPlayer>();
  audioListPlayer = GetComponent<AudioPlayListPlayer>();
}

void GameAudioManager::OnDestroy() { PersistentInstance<GameAudioManager>::Release(this); }

bool GameAudioManager::IsMute() const { return EngineAudioManager::Instance()->GetMute("main"); }

void GameAudioManager::SetIsMute(bool mute) { EngineAudioManager::Instance()->SetMute("main", mute); }

std::vector<std::string> GameAudioManager::PlayingBGMList() const {
  std::vector<std::string> names;
  for (const auto& entry : bgmInstance) names.push_back(entry.first);
  return names;
}

// A name can be tracked once: a second start is logged and dropped until StopBGM or StopAll clears
// it, even if the sound has already ended.
void GameAudioManager::PlayBGM(const std::string& evt, float fadeInTime) {
  if (bgmInstance.Contains(evt)) {
    engine::Log::Error("bgm " + evt + " is already playing !");
    return;
  }
  uint64_t id = EngineAudioPlayer::kNoRequest;
  if (auto list = CurrentPlayList(evt)) {
    // With a fade of 0 the play-list player passes -1 on, so the first item keeps its event's own
    // fade-in.
    id = audioListPlayer->Play(list, std::nullopt, 0.0f, 0.0f);
  } else {
    id = audioPlayer->Play(evt, std::nullopt, nullptr, 0.0f, 0.0f, {}, {}, fadeInTime, 0.0);
  }
  bgmInstance.Add(evt, id);
}

// A fadeOutTime of 0 ends the sound without a fade, and a negative one keeps the event's own. The
// name is free again at once, while the old sound may still be fading.
void GameAudioManager::StopBGM(const std::string& evt, float fadeOutTime) {
  const uint64_t* found = bgmInstance.Find(evt);
  if (!found) return;
  const uint64_t id = *found;
  if (CurrentPlayList(evt)) {
    audioListPlayer->Stop(id, true, fadeOutTime);
  } else {
    audioPlayer->Stop(id, true, fadeOutTime);
  }
  bgmInstance.Remove(evt);
}

// The id is dropped, which suits one-shots: the request player stops them itself after their
// length. A looping event needs PlayLoopSFX, whose id StopLoopSFX takes.
void GameAudioManager::PlaySFX(const std::string& evt, float startTime, float fadeInTime) {
  audioPlayer->Play(evt, std::nullopt, nullptr, 0.0f, startTime, {}, {}, fadeInTime, 0.0);
}

uint64_t GameAudioManager::PlayLoopSFX(const std::string& evt, float fadeInTime) {
  return audioPlayer->Play(evt, std::nullopt, nullptr, 0.0f, 0.0f, {}, {}, fadeInTime, 0.0);
}

void GameAudioManager::StopLoopSFX(uint64_t instanceId, float fadeOutTime) {
  audioPlayer->Stop(instanceId, true, fadeOutTime);
}

void GameAudioManager::StopAll() {
  // Play lists go first, as a list still running would schedule its next item after the requests
  // were stopped. Ids answers a copy, so Stop can erase entries during the loop.
  for (uint64_t id : audioListPlayer->Ids()) audioListPlayer->Stop(id, true, 0.0f);
  audioPlayer->StopAll(true, 0.0f);
  bgmInstance = {};
}

}  // namespace Lanternfall
