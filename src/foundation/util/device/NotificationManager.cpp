/*
 * Walks the configured entries in order and hands each one to the logging kit.
 */
#include "foundation/util/device/NotificationManager.h"

#include "foundation/util/device/NotificationKitStandIn.h"

namespace Framework::Utils {

void NotificationManager::Run(const NotificationConfig& config) {
  for (const auto& notification : config.notifications) {
    // Null entries are skipped.
    if (notification) NotificationKitStandIn::WouldSchedule(*notification);
  }
}

}  // namespace Framework::Utils
