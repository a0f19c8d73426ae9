/*
 * Turns a notification into one info log line with its hour, repeat interval and text.
 */
#include "foundation/util/device/NotificationKitStandIn.h"

#include "engine/device/Log.h"
#include "engine/text/Format.h"

namespace Framework::Utils {

void NotificationKitStandIn::WouldSchedule(const NotificationData& notification) {
  // Asked only once, since a random-message entry may pick another text on the next call.
  const std::optional<std::string> message = notification.GetMessage();
  // Stays empty for a one-off entry; a daily one gives ", every Day".
  const std::string repeat =
      notification.isRepeatable ? std::string(", every ") + CalendarUnitName(notification.repeatInterval) : "";
  engine::Log::Info(engine::text::Format("Notification not scheduled (stand-in): {0} h after 0:00 GMT{1}: {2}",
                                         notification.deltaHours, repeat,
                                         message ? *message : std::string("(no message)")));
}

}  // namespace Framework::Utils
