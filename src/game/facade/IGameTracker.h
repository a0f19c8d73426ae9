#pragma once
#include <cstdint>

namespace Lanternfall::Data {

// An attribution or app-events tracker of the platform services.
class IGameTracker {
 public:
  virtual ~IGameTracker() = default;
  // chapter is the episode number.
  virtual void TrackChapterAchieved(int32_t chapter) = 0;
  virtual void TrackTutorialCompletion() = 0;
};

}  // namespace Lanternfall::Data
