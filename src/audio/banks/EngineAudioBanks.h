#pragma once
#include <memory>
#include <vector>

#include "audio/banks/EngineAudioBank.h"

namespace Vantorel::Audio {

// The banks of the content, in the order they are searched.
struct EngineAudioBanks {
  std::vector<std::shared_ptr<EngineAudioBank>> banks;
};

}  // namespace Vantorel::Audio
