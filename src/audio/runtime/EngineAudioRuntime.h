#pragma once
#include <memory>
#include <string>
#include <vector>

#include "audio/banks/EngineAudioBank.h"
#include "audio/banks/EngineAudioGroup.h"
#include "engine/core/Component.h"

namespace Vantorel::Audio {

// Where events and buses are looked up: the banks in order, first hit wins, and
// the bus table. Made on first use and kept for the run.
class EngineAudioRuntime : public engine::Component {
 public:
  static EngineAudioRuntime* Instance();

  std::shared_ptr<EngineAudioGroup> audioGroup;
  std::vector<std::shared_ptr<EngineAudioBank>> banks;

  // Logs every entry of every bank: the event name, two blanks, the template's
  // object name or "null".
  void Initialize(std::shared_ptr<EngineAudioGroup> group,
                  std::vector<std::shared_ptr<EngineAudioBank>> banksInOrder);
  // Null when no bank has the name.
  EngineAudioEventBase* GetAudioEvent(const std::string& eventName) const;
  bool TryGetBus(const std::string& busName, std::shared_ptr<engine::AudioMixer>& bus) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Vantorel::Audio
