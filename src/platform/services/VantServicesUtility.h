#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"

namespace Lanternfall::Platform {

// The services-library session keeper, as far as start-up and the title use
// it. The maker's library is not on this machine: the keeper is configured
// but no session ever opens, so custom events wait in its queue (and are
// dropped before Initialize, with the warning).
class VantServicesUtility {
 public:
  enum class State { Invaild = 0, Initialized = 1, Connected = 2, Disconnected = 3 };
  struct CustomEvent {
    std::string name;
    engine::json::JsonValue data;
  };

  static VantServicesUtility& Instance();

  void Initialize(const std::string& appId, const std::string& gameVersion, uint32_t betaNumber);
  void SendEventCustom(const std::string& name, engine::json::JsonValue data);

  State state() const { return state_; }
  const std::vector<CustomEvent>& queuedEvents() const { return queued_; }
  void Reset();

 private:
  State state_ = State::Invaild;
  std::vector<CustomEvent> queued_;
};

}  // namespace Lanternfall::Platform
