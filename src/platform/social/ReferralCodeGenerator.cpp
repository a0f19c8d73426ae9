/*
 * Passes a share picture request on to the camera held by handle; with an empty handle it logs an
 * error and returns without invoking the callback.
 */
#include "platform/social/ReferralCodeGenerator.h"

#include <utility>

#include "engine/device/Log.h"

namespace Lanternfall::Platform {

void ReferralCodeGenerator::GenerateShareScreen(const std::string& code, ReferralCodeCamera::Callback callback) {
  ReferralCodeCamera* camera = referralCodeCamera.Get();
  if (!camera) {
    engine::Log::Error("The referral code generator has no share camera");
    return;
  }
  camera->GenerateShareScreen(code, std::move(callback));
}

}  // namespace Lanternfall::Platform
