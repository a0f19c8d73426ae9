/*
 * Answers event and bus lookups from the banks and bus table that Initialize stores; before that
 * there is nothing to search and both lookups fail. Awake and OnDestroy claim and release the slot
 * that Instance reads, so a component already in a scene is used in place of a newly made one.
 */
#include "audio/runtime/EngineAudioRuntime.h"

#include "audio/runtime/PersistentInstance.h"
#include "engine/device/Log.h"

namespace Vantorel::Audio {

EngineAudioRuntime* EngineAudioRuntime::Instance() {
  return PersistentInstance<EngineAudioRuntime>::Get("EngineAudioRuntime");
}

void EngineAudioRuntime::Awake() { PersistentInstance<EngineAudioRuntime>::Claim(this); }

void EngineAudioRuntime::OnDestroy() { PersistentInstance<EngineAudioRuntime>::Release(this); }

void EngineAudioRuntime::Initialize(std::shared_ptr<EngineAudioGroup> group,
                                    std::vector<std::shared_ptr<EngineAudioBank>> banksInOrder) {
  audioGroup = std::move(group);
  banks = std::move(banksInOrder);
  for (const auto& bank : banks) {
    if (!bank) continue;
    for (const auto& [name, evt] : bank->audioDic) {
      const EngineAudioEventBase* e = evt.Get();
      engine::Log::Debug(name + "  " + (e ? e->gameObject()->name() : std::string("null")));
    }
  }
}

EngineAudioEventBase* EngineAudioRuntime::GetAudioEvent(const std::string& eventName) const {
  for (const auto& bank : banks) {
    EngineAudioEventBase* evt = nullptr;
    // An entry whose template is null still ends the search: TryGetEvent answers true for it, so
    // the caller gets null and later banks are not asked.
    if (bank && bank->TryGetEvent(eventName, evt)) return evt;
  }
  return nullptr;
}

bool EngineAudioRuntime::TryGetBus(const std::string& busName,
                                   std::shared_ptr<engine::AudioMixer>& bus) const {
  if (!audioGroup) {
    // Cleared so that a mixer left in the caller's variable by an earlier lookup is not taken for
    // this answer.
    bus = nullptr;
    return false;
  }
  return audioGroup->TryGetBus(busName, bus);
}

}  // namespace Vantorel::Audio
