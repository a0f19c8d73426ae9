#pragma once
#include <memory>
#include <string>
#include <vector>

#include "audio/playlist/AudioControl.h"

namespace Vantorel::Audio {

// A tempo and the items played at it.
class AudioPlayList {
 public:
  int bpm = 0;
  std::vector<std::shared_ptr<AudioControl>> playList;

  // Why the list cannot be played (a tempo of 0 or less, an empty loop, an empty
  // random item, an item that is none), or empty when it can.
  std::string Validate() const;
};

}  // namespace Vantorel::Audio
