/*
 * The identifier is read inside the posted task, not when Request is called, and finding one is
 * what reports tracking as enabled.
 */
#include "platform/services/AdvertisingIdentifier.h"

#include "engine/device/DeviceInfo.h"
#include "engine/routine/MainThread.h"

namespace Lanternfall::Platform {

void AdvertisingIdentifier::Request(Callback callback) {
  // Calling an empty std::function would throw.
  if (!callback) return;
  engine::MainThread::Post([callback = std::move(callback)] {
    const std::string identifier = engine::DeviceInfo::advertisingId();
    if (identifier.empty()) {
      callback("", false, kNoIdentifier);
      return;
    }
    callback(identifier, true, "");
  });
}

}  // namespace Lanternfall::Platform
