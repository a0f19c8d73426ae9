#pragma once

namespace CreaturePackModule {

// A stored sample (beginTime == endTime == its frame) or a filler between two stored frames.
class CreatureTimeSample {
 public:
  CreatureTimeSample() = default;
  CreatureTimeSample(int beginTime, int endTime, int dataIdx)
      : beginTime(beginTime), endTime(endTime), dataIdx(dataIdx) {}

  int getAnimPointsOffset() const { return dataIdx < 0 ? -1 : dataIdx + 1; }
  int getAnimUvsOffset() const { return dataIdx < 0 ? -1 : dataIdx + 2; }
  int getAnimColorsOffset() const { return dataIdx < 0 ? -1 : dataIdx + 3; }

  int beginTime = 0;
  int endTime = 0;
  int dataIdx = -1;
};

// The two stored samples around a time and the weight of the second.
struct CreaturePackSampleData {
  int firstSampleIdx = 0;
  int secondSampleIdx = 0;
  float sampleFraction = 0.0f;
};

}  // namespace CreaturePackModule
