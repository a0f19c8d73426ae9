#pragma once
#include "foundation/util/device/NotificationData.h"

namespace Framework::Utils {

// Stands in for a phone's local-notification kit: nothing is scheduled; each
// notification it is shown is logged as what would have been scheduled.
class NotificationKitStandIn {
 public:
  static void WouldSchedule(const NotificationData& notification);
};

}  // namespace Framework::Utils
