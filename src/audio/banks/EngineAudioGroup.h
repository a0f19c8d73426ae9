#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "foundation/base/OrderedMap.h"

namespace Vantorel::Audio {

// The bus table: the mixer behind each bus name, and the mixer group that is the
// bus, where sources play into.
class EngineAudioGroup {
 public:
  Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<engine::AudioMixer>> busList;
  Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<engine::AudioMixerGroup>> busGroups;

  bool TryGetBus(const std::string& busName, std::shared_ptr<engine::AudioMixer>& bus) const;
  bool TryGetGroup(const std::string& busName, std::shared_ptr<engine::AudioMixerGroup>& group) const;
};

}  // namespace Vantorel::Audio
