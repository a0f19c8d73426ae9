/*
 * The setters and StartSDK write to one State shared by the whole process, and the getters return
 * its values. Settings can be written before or after StartSDK, but SendEvent stores nothing until
 * it has run.
 */
#include "platform/kits/AttributionKitStandIn.h"

namespace Lanternfall::Platform {

namespace {

struct State {
  std::string devKey;
  std::string appId;
  std::string callbackObjectName;
  bool debug = false;
  bool started = false;
  std::vector<AttributionKitStandIn::Event> events;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void AttributionKitStandIn::SetDevKey(const std::string& devKey) { state().devKey = devKey; }

void AttributionKitStandIn::SetIsDebug(bool debug) { state().debug = debug; }

void AttributionKitStandIn::SetAppID(const std::string& appId) { state().appId = appId; }

// Replaces a key given through SetDevKey, so the later call wins. A second start keeps the events
// already stored.
void AttributionKitStandIn::StartSDK(const std::string& devKey, const std::string& callbackObjectName) {
  state().devKey = devKey;
  state().callbackObjectName = callbackObjectName;
  state().started = true;
}

void AttributionKitStandIn::SendEvent(const std::string& eventName, const Values& eventValues) {
  auto& s = state();
  if (!s.started) return;
  if (s.events.size() >= kKept) s.events.erase(s.events.begin());
  s.events.push_back({eventName, eventValues});
}

bool AttributionKitStandIn::started() { return state().started; }
bool AttributionKitStandIn::debug() { return state().debug; }
const std::string& AttributionKitStandIn::devKey() { return state().devKey; }
const std::string& AttributionKitStandIn::appId() { return state().appId; }
const std::string& AttributionKitStandIn::callbackObjectName() { return state().callbackObjectName; }
const std::vector<AttributionKitStandIn::Event>& AttributionKitStandIn::events() { return state().events; }

// Replaces the contents in place: a string reference taken earlier from devKey() now reads empty,
// and events are dropped again until the next StartSDK.
void AttributionKitStandIn::Reset() { state() = State(); }

}  // namespace Lanternfall::Platform
