/*
 * Keeps a clip's samples by frame and answers which two stored frames surround a time. The calls
 * go in order: initData clears the clip, addTimeSample records the stored frames, finalTimeSamples
 * fills the gaps, and only then can sampleTime find a frame between two stored ones.
 */
#include "anim_pack/loader/CreaturePackAnimClip.h"

#include <cmath>
#include <limits>

namespace CreaturePackModule {

void CreaturePackAnimClip::initData(int idx, std::shared_ptr<PackArray> data) {
  startTime = 0;
  endTime = 0;
  firstSet = false;
  timeSamplesMap.clear();
  dataIdx = idx;
  fileData = std::move(data);
}

void CreaturePackAnimClip::addTimeSample(int time, int idx) {
  timeSamplesMap[time] = CreatureTimeSample(time, time, idx);
  if (!firstSet) {
    firstSet = true;
    startTime = time;
    endTime = time;
  } else {
    if (time < startTime) startTime = time;
    if (time > endTime) endTime = time;
  }
}

void CreaturePackAnimClip::finalTimeSamples() {
  if (timeSamplesMap.empty()) return;
  std::vector<int> stored;
  stored.reserve(timeSamplesMap.size());
  // The stored frames are collected first because the loop below inserts into the same map.
  // Fillers carry index -1 and are passed over.
  for (const auto& [frame, sample] : timeSamplesMap)
    if (sample.dataIdx >= 0 && frame >= startTime) stored.push_back(frame);
  for (size_t k = 1; k < stored.size(); ++k) {
    int a = stored[k - 1];
    int b = stored[k];
    // Frames stored at 0 and 4 give frames 1 to 3 the pair (0, 4).
    for (int f = a + 1; f < b; ++f) timeSamplesMap[f] = CreatureTimeSample(a, b, -1);
  }
}

CreaturePackSampleData CreaturePackAnimClip::sampleTime(float t) const {
  CreaturePackSampleData out{startTime, startTime, 0.0f};
  // Halves go to the even neighbour (the default rounding mode).
  float r = std::nearbyint(t);
  // Converting a float outside the int range is undefined, and NaN fails this test too.
  if (!(r >= static_cast<float>(std::numeric_limits<int>::min()) &&
        r < static_cast<float>(std::numeric_limits<int>::max())))
    return out;
  auto it = timeSamplesMap.find(static_cast<int>(r));
  if (it == timeSamplesMap.end()) return out;
  int begin = it->second.beginTime;
  int end = it->second.endTime;
  out.firstSampleIdx = begin;
  out.secondSampleIdx = end;
  float span = static_cast<float>(end - begin);
  // With frames 0 and 4 stored, 1.3 finds filler 1 and gives 0.325, while 3.8 rounds to stored
  // frame 4, whose span of 0 gives 0.
  out.sampleFraction = span <= 0.0001f ? 0.0f : (t - static_cast<float>(begin)) / span;
  return out;
}

float CreaturePackAnimClip::correctTime(float t, bool withLoop) const {
  float start = static_cast<float>(startTime);
  float end = static_cast<float>(endTime);
  if (withLoop) {
    // Looping jumps to the other end without carrying the overshoot: on 0 to 10, 12 becomes 0, not
    // 2.
    if (t < start) return end;
    if (t > end) return start;
    return t;
  }
  if (t < start) return start;
  if (t > end) return end;
  return t;
}

}  // namespace CreaturePackModule
