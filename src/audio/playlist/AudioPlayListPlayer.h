#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "audio/playlist/AudioPlayList.h"
#include "audio/playlist/AudioPlayable.h"
#include "audio/runtime/EngineAudioPlayer.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace Vantorel::Audio {

// Plays play lists through the request player of its object: while one item
// plays, the next is already scheduled on the audio clock one item-length after
// the current one began, so items follow without gaps whatever the frame rate.
class AudioPlayListPlayer : public engine::Component {
 public:
  struct Data {
    uint64_t id = EngineAudioPlayer::kNoRequest;
    std::shared_ptr<AudioPlayList> playList;
    engine::RoutineHandle routine;
    float fadeIn = 0.0f;
    uint64_t curAudioReqId = EngineAudioPlayer::kNoRequest;
    uint64_t nextAudioReqId = EngineAudioPlayer::kNoRequest;
    int currentPos = -1;  // top-level item playing; -1 before the first
    int subPos = 0;       // entry inside the loop at currentPos
  };

  // Answers the play list's id (from the request counter when none is given), or
  // kNoRequest for a given id already in use.
  uint64_t Play(std::shared_ptr<AudioPlayList> playList,
                std::optional<uint64_t> instanceId = std::nullopt, float delay = 0.0f,
                float fadeIn = 0.0f);
  // The current item stops with the fade given; a scheduled next item is dropped.
  void Stop(uint64_t instanceId, bool fadeout, float fadeOutTime);
  // The playable after data's position and the position it would have; null at
  // the end of the list.
  static AudioPlayable* GetNextPlayable(const Data& data, int& curPos, int& subPos);

  const Data* Find(uint64_t instanceId) const;
  // Every registered play list's id, in id order.
  std::vector<uint64_t> Ids() const;

  EngineAudioPlayer* audioPlayer = nullptr;
  std::map<uint64_t, Data> instances;

 protected:
  void Awake() override;

 private:
  engine::Routine PlayListRoutine(uint64_t id, float delay);
};

}  // namespace Vantorel::Audio
