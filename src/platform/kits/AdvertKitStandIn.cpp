#include "platform/kits/AdvertKitStandIn.h"

namespace Lanternfall::Platform {

namespace {

struct State {
  std::string userId;
  bool initialized = false;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void AdvertKitStandIn::SetUserId(const std::string& userId) { state().userId = userId; }

void AdvertKitStandIn::Init(const std::string& appKey) {
  (void)appKey;
  state().initialized = true;
}

const std::string& AdvertKitStandIn::userId() { return state().userId; }

bool AdvertKitStandIn::initialized() { return state().initialized; }

void AdvertKitStandIn::Reset() { state() = State(); }

}  // namespace Lanternfall::Platform
