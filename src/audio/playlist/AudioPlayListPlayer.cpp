#include "audio/playlist/AudioPlayListPlayer.h"

#include <algorithm>

#include "audio/playlist/LoopControl.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Log.h"
#include "engine/time/Time.h"

namespace Vantorel::Audio {

namespace {

constexpr uint64_t kNone = EngineAudioPlayer::kNoRequest;

// The item at index as a playable: itself, or the first entry of a loop.
AudioPlayable* EntryAt(const AudioPlayList& list, int index) {
  AudioControl* item = list.playList[static_cast<size_t>(index)].get();
  if (auto* loop = dynamic_cast<LoopControl*>(item)) {
    return loop->loopList.empty() ? nullptr : loop->loopList.front().get();
  }
  return dynamic_cast<AudioPlayable*>(item);
}

}  // namespace

void AudioPlayListPlayer::Awake() { audioPlayer = GetComponent<EngineAudioPlayer>(); }

AudioPlayable* AudioPlayListPlayer::GetNextPlayable(const Data& data, int& curPos, int& subPos) {
  const AudioPlayList& list = *data.playList;
  const int count = static_cast<int>(list.playList.size());
  if (data.currentPos < 0) {
    if (count == 0) return nullptr;
    curPos = 0;
    subPos = 0;
    return EntryAt(list, 0);
  }
  if (data.currentPos < count) {
    if (auto* loop = dynamic_cast<LoopControl*>(list.playList[static_cast<size_t>(data.currentPos)].get())) {
      const int entries = static_cast<int>(loop->loopList.size());
      if (entries == 0) return nullptr;
      int s = data.subPos + 1;
      if (s >= entries) s = 0;
      curPos = data.currentPos;
      subPos = s;
      return loop->loopList[static_cast<size_t>(s)].get();
    }
  }
  const int i = data.currentPos + 1;
  if (i >= count) return nullptr;
  curPos = i;
  subPos = 0;
  return EntryAt(list, i);
}

uint64_t AudioPlayListPlayer::Play(std::shared_ptr<AudioPlayList> playList,
                                   std::optional<uint64_t> instanceId, float delay, float fadeIn) {
  const uint64_t id = instanceId ? *instanceId : EngineAudioPlayer::GetNextRequireId();
  if (instances.count(id) != 0) {
    engine::Log::Error("play list " + std::to_string(id) + " is already registered");
    return kNone;
  }
  Data& data = instances[id];
  data.id = id;
  data.playList = std::move(playList);
  data.fadeIn = fadeIn;
  engine::RoutineHandle routine = StartRoutine(PlayListRoutine(id, delay));
  auto it = instances.find(id);
  if (it != instances.end()) it->second.routine = routine;
  return id;
}

engine::Routine AudioPlayListPlayer::PlayListRoutine(uint64_t id, float delay) {
  if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
  auto found = instances.find(id);
  if (found == instances.end() || !audioPlayer) co_return;
  {
    Data& data = found->second;
    if (!data.playList) co_return;
    // Loaded collections never hold such a list; one built in code is refused
    // here rather than dividing by a tempo of 0 or indexing an empty list.
    const std::string problem = data.playList->Validate();
    if (!problem.empty()) {
      engine::Log::Error("play list " + std::to_string(id) + " cannot play: " + problem);
      co_return;
    }
  }
  const double beat = 60.0 / found->second.playList->bpm;
  AudioPlayable* current = nullptr;
  {
    Data& data = found->second;
    int pos = 0, sub = 0;
    current = GetNextPlayable(data, pos, sub);
    if (!current) co_return;
    data.currentPos = pos;
    data.subPos = sub;
    const float fade = data.fadeIn > 0.0f ? data.fadeIn : -1.0f;
    data.curAudioReqId = audioPlayer->Play(current->GetAudioEvent(), std::nullopt, nullptr, 0.0f,
                                           0.0f, {}, {}, fade, 0.0);
  }
  // The first item starts with the next block rendered, at the audio clock now.
  double itemStart = engine::AudioSystem::Current().dspTime();
  double lateness = 0.0;
  while (true) {
    // Stop ends this routine, so the entry is there whenever it runs.
    Data& data = instances.at(id);
    const double clock = engine::AudioSystem::Current().dspTime();
    int nextPos = 0, nextSub = 0;
    AudioPlayable* next = GetNextPlayable(data, nextPos, nextSub);
    if (!next) co_return;
    const double start = engine::Time::realtimeSinceStartup();
    const double length = beat * current->duration;
    const double wait = length - lateness;
    // The audio clock counts the samples rendered at the end of each frame, so a
    // late frame is not on it yet when the routine wakes: the next item is put
    // one item-length after the current one began, never before the clock.
    itemStart = std::max(itemStart + length, clock);
    data.nextAudioReqId = audioPlayer->Play(next->GetAudioEvent(), std::nullopt, nullptr, 0.0f,
                                            0.0f, {}, {}, -1.0f, itemStart);
    co_await engine::WaitForSeconds(wait);
    lateness = (engine::Time::realtimeSinceStartup() - start) - wait;
    Data& after = instances.at(id);
    after.curAudioReqId = after.nextAudioReqId;
    after.nextAudioReqId = kNone;
    after.currentPos = nextPos;
    after.subPos = nextSub;
    current = next;
  }
}

void AudioPlayListPlayer::Stop(uint64_t instanceId, bool fadeout, float fadeOutTime) {
  auto it = instances.find(instanceId);
  if (it == instances.end()) return;
  Data data = std::move(it->second);
  instances.erase(it);
  StopRoutine(data.routine);
  if (!audioPlayer) return;
  if (data.curAudioReqId != kNone) audioPlayer->Stop(data.curAudioReqId, fadeout, fadeOutTime);
  // The scheduled item never sounds.
  if (data.nextAudioReqId != kNone) audioPlayer->Stop(data.nextAudioReqId, false, -1.0f);
}

const AudioPlayListPlayer::Data* AudioPlayListPlayer::Find(uint64_t instanceId) const {
  auto it = instances.find(instanceId);
  return it == instances.end() ? nullptr : &it->second;
}

std::vector<uint64_t> AudioPlayListPlayer::Ids() const {
  std::vector<uint64_t> ids;
  for (const auto& entry : instances) ids.push_back(entry.first);
  return ids;
}

}  // namespace Vantorel::Audio
