#include "audio/banks/EngineAudioGroup.h"

namespace Vantorel::Audio {

bool EngineAudioGroup::TryGetBus(const std::string& busName,
                                 std::shared_ptr<engine::AudioMixer>& bus) const {
  const auto* found = busList.Find(busName);
  bus = found ? *found : nullptr;
  return found != nullptr && bus != nullptr;
}

}  // namespace Vantorel::Audio
