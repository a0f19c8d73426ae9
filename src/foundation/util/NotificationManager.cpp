/*
 * Hands a config's notifications to NotificationKitStandIn in list order, skipping null entries;
 * an empty list does nothing.
 */
#include "foundation/util/NotificationManager.h"

#include "foundation/util/NotificationKitStandIn.h"

namespace Framework::Utils {

void NotificationManager::Run(const NotificationConfig& config) {
  for (const auto& notification : config.notifications) {
    if (notification) NotificationKitStandIn::WouldSchedule(*notification);
  }
}

}  // namespace Framework::Utils
