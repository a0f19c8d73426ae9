/*
 * Derives the current server time from a stored one and the local clock reading taken when it was
 * stored.
 */
#include "clientsdk/worker/RemoteActionTime.h"

#include <stdexcept>

namespace Kestrix::ClientSDK {

RemoteActionTime::RemoteActionTime(std::shared_ptr<ISystemClockProvider> clockProvider)
    : clockProvider(std::move(clockProvider)) {
  // Needs this->, because the parameter of the same name has already been moved from.
  if (!this->clockProvider) throw std::invalid_argument("RemoteActionTime needs a clock provider");
}

int64_t RemoteActionTime::DeltaTime() const {
  float delta = clockProvider->GetSecondsPassed() - relativeTime;
  // The cast drops the fraction: readings of 12.9 now and 10.0 then give 2.
  return static_cast<int64_t>(delta);
}

void RemoteActionTime::SetServerTime(int64_t value) {
  serverTime = value;
  relativeTime = clockProvider->GetSecondsPassed();
}

}  // namespace Kestrix::ClientSDK
