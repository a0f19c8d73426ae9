#pragma once

namespace Framework {

// The chapter analytics event that each read line sends.
class IChapterAnalytics {
 public:
  virtual ~IChapterAnalytics() = default;
  virtual void SendEventGameModeChapter(int chapter, int scene, int phrase) = 0;
};

}  // namespace Framework
