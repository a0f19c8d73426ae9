#include "platform/purchase/AdsManager.h"

#include "platform/kits/AdvertKitStandIn.h"

namespace Lanternfall::Platform {

void AdsManager::Initialize(const std::string& userId) {
  ++initializeCount_;
  AdvertKitStandIn::SetUserId(userId);
  AdvertKitStandIn::Init("");
}

}  // namespace Lanternfall::Platform
