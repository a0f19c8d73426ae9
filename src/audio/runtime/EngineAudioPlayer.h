#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "audio/events/EngineAudioEventBase.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"

namespace Vantorel::Audio {

// Turns a request to play an event name into a live copy of the event's template,
// kept under a request id until it is stopped (or, for a one-shot, until it ends).
class EngineAudioPlayer : public engine::Component {
 public:
  // The id that names no request.
  static constexpr uint64_t kNoRequest = UINT64_MAX;

  struct Data {
    uint64_t id = kNoRequest;
    std::string audioEvent;
    engine::RoutineHandle routine;
    engine::Handle<engine::Transform> followed;
    engine::Handle<EngineAudioEventBase> evt;  // none until the instance exists
    float startTime = 0.0f;
    float fadeInTime = -1.0f;  // -1: none
    double dspTime = 0.0;      // above 0: a start scheduled on the audio clock
  };

  // Returns the counter and moves it on. One counter for the process: play lists
  // draw their ids from it too, so no two ids meet in a run.
  static uint64_t GetNextRequireId();

  // Starts a request; answers its id, or kNoRequest for an empty name (logged).
  uint64_t Play(const std::string& audioEvent, std::optional<uint64_t> instanceId = std::nullopt,
                engine::Transform* followed = nullptr, float delay = 0.0f, float startTime = 0.0f,
                engine::Vector3 position = {}, engine::Quaternion rotation = {},
                float fadeInTime = -1.0f, double dspTime = 0.0);
  // fadeOutTime of 0 or more replaces the instance's own; -1 keeps it. An id that
  // is not registered is ignored.
  void Stop(uint64_t instanceId, bool fadeout, float fadeOutTime);
  void StopAll(bool fadeout, float fadeOutTime);

  bool IsRegistered(uint64_t instanceId) const { return instances.count(instanceId) != 0; }
  // The live instance of a request; null while there is none.
  EngineAudioEventBase* InstanceOf(uint64_t instanceId) const;

  std::map<uint64_t, Data> instances;
  std::vector<uint64_t> allInstancesTemp;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine RequestRoutine(uint64_t id, float delay, engine::Vector3 position,
                                 engine::Quaternion rotation);

  static inline uint64_t reqCounter = 0;
};

}  // namespace Vantorel::Audio
