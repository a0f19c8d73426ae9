#include "platform/services/VantServicesUtility.h"

#include "engine/device/Log.h"

namespace Lanternfall::Platform {

namespace {

// Events queued while no session opens; the oldest give way beyond this.
constexpr size_t kQueueLimit = 256;

}  // namespace

VantServicesUtility& VantServicesUtility::Instance() {
  static VantServicesUtility keeper;
  return keeper;
}

void VantServicesUtility::Initialize(const std::string& appId, const std::string& gameVersion, uint32_t betaNumber) {
  (void)gameVersion;
  (void)betaNumber;
  engine::Log::Info("DoInitialize " + appId);
  state_ = State::Initialized;
}

void VantServicesUtility::SendEventCustom(const std::string& name, engine::json::JsonValue data) {
  if (state_ == State::Invaild) {
    engine::Log::Warning("SendEventCustom " + name + " dropped: state Invaild");
    return;
  }
  if (queued_.size() >= kQueueLimit) queued_.erase(queued_.begin());
  queued_.push_back({name, std::move(data)});
}

void VantServicesUtility::Reset() {
  state_ = State::Invaild;
  queued_.clear();
}

}  // namespace Lanternfall::Platform
