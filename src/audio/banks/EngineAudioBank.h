#pragma once
#include <string>
#include <vector>

#include "audio/events/EngineAudioEventBase.h"
#include "engine/core/Handle.h"
#include "foundation/base/OrderedMap.h"

namespace Vantorel::Audio {

// Event templates by event name, in the order the content lists them. An entry
// may hold no template.
class EngineAudioBank {
 public:
  using Dictionary = Kestrix::BaseGame::OrderedMap<std::string, engine::Handle<EngineAudioEventBase>>;

  std::string name;
  Dictionary audioDic;

  std::vector<std::string> AudioEvents() const;
  const Dictionary& Audios() const { return audioDic; }
  // False when the bank lacks the name; evt may still be null for an entry that
  // holds no template.
  bool TryGetEvent(const std::string& eventName, EngineAudioEventBase*& evt) const;
};

}  // namespace Vantorel::Audio
