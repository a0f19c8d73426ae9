#pragma once
#include <memory>
#include <vector>

#include "audio/playlist/AudioControl.h"
#include "audio/playlist/AudioPlayable.h"

namespace Vantorel::Audio {

// Plays its entries in order, wrapping, forever: a play list never leaves a loop.
class LoopControl : public AudioControl {
 public:
  std::vector<std::shared_ptr<AudioPlayable>> loopList;
};

}  // namespace Vantorel::Audio
