#pragma once
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Handle.h"
#include "foundation/util/singletons/Singleton.h"
#include "platform/social/ReferralCodeCamera.h"

namespace Lanternfall::Platform {

// The scene's way to the referral share picture.
class ReferralCodeGenerator : public Framework::Utils::Singleton<ReferralCodeGenerator> {
 public:
  ReferralCodeGenerator() = default;
  ReferralCodeGenerator(const ReferralCodeGenerator& other)
      : Framework::Utils::Singleton<ReferralCodeGenerator>(other), referralCodeCamera(other.referralCodeCamera) {}

  // Hands the request to referralCodeCamera; logs an error without one.
  void GenerateShareScreen(const std::string& code, ReferralCodeCamera::Callback callback);

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(referralCodeCamera); }

  engine::Handle<ReferralCodeCamera> referralCodeCamera;
};

}  // namespace Lanternfall::Platform
