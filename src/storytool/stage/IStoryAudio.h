#pragma once
#include <string>

namespace Framework {

// What the story engine asks of the game audio facade outside its commands.
class IStoryAudio {
 public:
  virtual ~IStoryAudio() = default;
  // Plays the music of that name unless it is already tracked.
  virtual void PlayBGM(const std::string& eventName, float fadeInTime) = 0;
  // Stops the music of that name (a line's voice when the line is done).
  virtual void StopBGM(const std::string& eventName, float fadeOutTime) = 0;
};

}  // namespace Framework
