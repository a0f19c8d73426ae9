/*
 * Keeps app events in one State for the whole process, which the static methods share. LogAppEvent
 * stores nothing until Init has run, and Reset returns to that empty, uninitialised state.
 */
#include "platform/kits/AppEventsKitStandIn.h"

namespace Lanternfall::Platform {

namespace {

struct State {
  bool initialized = false;
  std::vector<AppEventsKitStandIn::AppEvent> events;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void AppEventsKitStandIn::Init() { state().initialized = true; }

bool AppEventsKitStandIn::IsInitialized() { return state().initialized; }

void AppEventsKitStandIn::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                      engine::json::JsonValue parameters) {
  auto& s = state();
  if (!s.initialized) return;
  // The oldest event makes room, so the 257th push leaves events 2 to 257. The erase shifts the
  // vector's elements, so references into events() must not be held across a log call.
  if (s.events.size() >= kKept) s.events.erase(s.events.begin());
  s.events.push_back({logEvent, valueToSum, std::move(parameters)});
}

const std::vector<AppEventsKitStandIn::AppEvent>& AppEventsKitStandIn::events() { return state().events; }

void AppEventsKitStandIn::Reset() { state() = State(); }

}  // namespace Lanternfall::Platform
