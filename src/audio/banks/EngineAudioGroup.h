#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "foundation/base/OrderedMap.h"

namespace Vantorel::Audio {

// The bus table: the mixer behind each bus name. Several buses may share a mixer.
class EngineAudioGroup {
 public:
  Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<engine::AudioMixer>> busList;

  bool TryGetBus(const std::string& busName, std::shared_ptr<engine::AudioMixer>& bus) const;
};

}  // namespace Vantorel::Audio
