/*
 * Runs each request as a routine: wait out the delay, find the template, copy it under a parent,
 * start the copy and, for a one-shot, wait out its length and stop it. Play registers the entry
 * before starting the routine, which looks it up by id. Until the copy exists the entry has no
 * event, so a Stop during the delay just cancels the routine. The instances map is the shared
 * state, and Stop is the way out of it for finished and cancelled requests alike.
 */
#include "audio/runtime/EngineAudioPlayer.h"

#include "audio/runtime/EngineAudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"

namespace Vantorel::Audio {

uint64_t EngineAudioPlayer::GetNextRequireId() { return reqCounter++; }

uint64_t EngineAudioPlayer::Play(const std::string& audioEvent, std::optional<uint64_t> instanceId,
                                 engine::Transform* followed, float delay, float startTime,
                                 engine::Vector3 position, engine::Quaternion rotation,
                                 float fadeInTime, double dspTime) {
  if (audioEvent.empty()) {
    engine::Log::Error("audioEvent cannot be null!");
    return kNoRequest;
  }
  const uint64_t id = instanceId ? *instanceId : GetNextRequireId();
  if (instances.count(id) != 0) {
    // Only a caller-given id can clash; the running request keeps it.
    engine::Log::Error("audio request " + std::to_string(id) + " is already registered");
    return kNoRequest;
  }
  Data& data = instances[id];
  data.id = id;
  data.audioEvent = audioEvent;
  data.followed = followed;
  data.startTime = startTime;
  data.fadeInTime = fadeInTime;
  data.dspTime = dspTime;
  engine::RoutineHandle routine = StartRoutine(RequestRoutine(id, delay, position, rotation));
  // The first step may already have stopped a one-shot of no length.
  auto it = instances.find(id);
  if (it != instances.end()) it->second.routine = routine;
  return id;
}

engine::Routine EngineAudioPlayer::RequestRoutine(uint64_t id, float delay, engine::Vector3 position,
                                                  engine::Quaternion rotation) {
  if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
  auto it = instances.find(id);
  if (it == instances.end()) co_return;
  const std::string name = it->second.audioEvent;
  EngineAudioEventBase* templ = EngineAudioRuntime::Instance()->GetAudioEvent(name);
  if (!templ) {
    engine::Log::Debug("miss audio event " + name);
    co_return;
  }
  // The parent is resolved after the delay; with no followed transform to be had by then, the copy
  // goes under this player.
  engine::Transform* parent = it->second.followed.Get();
  if (!parent) parent = transform();
  EngineAudioEventBase* evt = engine::Object::Instantiate(templ, parent);
  if (!evt) co_return;
  evt->transform()->SetPosition(position);
  evt->transform()->SetRotation(rotation);
  Data& data = it->second;
  data.evt = evt;
  // A request's own fade-in time, when it has one, wins over the event's.
  if (data.fadeInTime > 0.0f) evt->fadeInTime = data.fadeInTime;
  const double dspTime = data.dspTime;
  // A scheduled start uses neither startTime nor the fade-in.
  if (dspTime > 0.0) {
    evt->PlayScheduled(dspTime);
  } else {
    evt->SetTime(data.startTime);
    evt->Play(true);
  }
  // A looping event leaves the routine here and stays registered until someone stops it.
  if (!evt->IsOneShot()) co_return;
  // The whole clip length, whatever the start time.
  double wait = evt->Length();
  // The wait also covers the time until the scheduled start: a 3 s clip set for 12.5 while the
  // clock reads 12.0 waits 3.5 s.
  if (dspTime > 0.0) wait += dspTime - engine::AudioSystem::Current().dspTime();
  co_await engine::WaitForSeconds(wait);
  // This has to be the last step, because Stop also ends the routine it is called from.
  Stop(id, true, -1.0f);
}

void EngineAudioPlayer::Stop(uint64_t instanceId, bool fadeout, float fadeOutTime) {
  auto it = instances.find(instanceId);
  if (it == instances.end()) return;
  // The entry leaves the map before the event stops, so the id is unregistered while the copy
  // fades out and destroys itself, and a second Stop finds nothing.
  Data data = std::move(it->second);
  instances.erase(it);
  StopRoutine(data.routine);
  if (EngineAudioEventBase* evt = data.evt.Get()) {
    if (fadeOutTime >= 0.0f) evt->fadeOutTime = fadeOutTime;
    evt->Stop(fadeout);
  }
}

void EngineAudioPlayer::StopAll(bool fadeout, float fadeOutTime) {
  allInstancesTemp.clear();
  // Stop erases from instances, so the ids are copied out before the loop that stops them.
  for (const auto& entry : instances) allInstancesTemp.push_back(entry.first);
  for (uint64_t id : allInstancesTemp) Stop(id, fadeout, fadeOutTime);
}

EngineAudioEventBase* EngineAudioPlayer::InstanceOf(uint64_t instanceId) const {
  auto it = instances.find(instanceId);
  return it == instances.end() ? nullptr : it->second.evt.Get();
}

// The fade time of 0 replaces each event's own, so no fade-out outlasts the player.
void EngineAudioPlayer::OnDisable() { StopAll(true, 0.0f); }

void EngineAudioPlayer::OnDestroy() { StopAll(true, 0.0f); }

}  // namespace Vantorel::Audio
