#include "platform/social/DeepLinkManager.h"

#include "engine/device/Log.h"
#include "platform/kits/DeepLinkKitStandIn.h"

namespace Lanternfall::Platform {

DeepLinkManager::State& DeepLinkManager::state() {
  static State s;
  return s;
}

void DeepLinkManager::Initialize(const std::string& baseUrl, const Kestrix::BaseGame::Nullable<std::string>& userId) {
  State& s = state();
  if (s.isWaittingGetMobId || !s.mobId.empty()) return;
  s.baseUrl = baseUrl;
  s.isWaittingGetMobId = true;
  DeepLinkKitStandIn::GetMobId("base", userId.value_or(""), [](const std::string& mobId, const std::string& error) {
    State& current = state();
    current.isWaittingGetMobId = false;
    if (!error.empty()) {
      engine::Log::Warning("DeepLinkManager: " + error);
      return;
    }
    current.mobId = mobId;
  });
}

bool DeepLinkManager::TryGetUrl(std::string& url) {
  url.clear();
  const State& s = state();
  if (s.mobId.empty()) return false;
  url = s.baseUrl + "?mobId=" + s.mobId;
  return true;
}

void DeepLinkManager::Reset() { state() = State(); }

}  // namespace Lanternfall::Platform
