#pragma once
#include <string>
#include <vector>

#include "audio/playlist/AudioPlayable.h"

namespace Vantorel::Audio {

// Plays one of its events, drawn anew at every turn.
class RandomPlayable : public AudioPlayable {
 public:
  std::vector<std::string> randomList;

  // Empty for an empty list (which a loaded collection never holds).
  std::string GetAudioEvent() override;
};

}  // namespace Vantorel::Audio
