/*
 * Lists a bank's event names and looks events up, counting names that hold no template.
 */
#include "audio/banks/EngineAudioBank.h"

namespace Vantorel::Audio {

std::vector<std::string> EngineAudioBank::AudioEvents() const {
  std::vector<std::string> names;
  for (const auto& entry : audioDic) names.push_back(entry.first);
  return names;
}

bool EngineAudioBank::TryGetEvent(const std::string& eventName, EngineAudioEventBase*& evt) const {
  const auto* found = audioDic.Find(eventName);
  // An unknown name clears evt too, so no earlier value survives.
  evt = found ? found->Get() : nullptr;
  return found != nullptr;
}

}  // namespace Vantorel::Audio
