#pragma once
#include <map>
#include <memory>
#include <vector>

#include "anim_pack/loader/CreatureTimeSample.h"
#include "engine/msgpack/PackValue.h"

namespace CreaturePackModule {

using PackArray = std::vector<engine::msgpack::PackValue>;

// One clip: its samples by frame, every frame from startTime to endTime filled.
class CreaturePackAnimClip {
 public:
  CreaturePackAnimClip() = default;
  CreaturePackAnimClip(int dataIdx, std::shared_ptr<PackArray> fileData) { initData(dataIdx, std::move(fileData)); }
  virtual ~CreaturePackAnimClip() = default;

  void initData(int dataIdx, std::shared_ptr<PackArray> fileData);
  void addTimeSample(int time, int dataIdx);
  void finalTimeSamples();
  CreaturePackSampleData sampleTime(float time) const;
  float correctTime(float time, bool withLoop) const;

  int startTime = 0;
  int endTime = 0;
  std::map<int, CreatureTimeSample> timeSamplesMap;
  int dataIdx = -1;
  bool firstSet = false;
  // The array the samples live in: the pack's top-level array or a split clip array.
  std::shared_ptr<PackArray> fileData;
};

class CreaturePackSplitAnimClip : public CreaturePackAnimClip {
 public:
  using CreaturePackAnimClip::CreaturePackAnimClip;
};

}  // namespace CreaturePackModule
