/*
 * Both getters go through one template that writes the out parameter in either case, so a failed
 * lookup leaves null there and not the caller's earlier pointer.
 */
#include "audio/banks/EngineAudioGroup.h"

namespace Vantorel::Audio {

namespace {

template <class T>
bool Lookup(const Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<T>>& map, const std::string& name,
            std::shared_ptr<T>& out) {
  const auto* found = map.Find(name);
  out = found ? *found : nullptr;
  // A name stored with a null pointer counts as not found too.
  return out != nullptr;
}

}  // namespace

bool EngineAudioGroup::TryGetBus(const std::string& busName, std::shared_ptr<engine::AudioMixer>& bus) const {
  return Lookup(busList, busName, bus);
}

bool EngineAudioGroup::TryGetGroup(const std::string& busName,
                                   std::shared_ptr<engine::AudioMixerGroup>& group) const {
  return Lookup(busGroups, busName, group);
}

}  // namespace Vantorel::Audio
