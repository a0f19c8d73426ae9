/*
 * A notification with one fixed text; an unset message is passed on as none.
 */
#pragma once
#include "foundation/util/device/NotificationData.h"

namespace Framework::Utils {

class NormalNotificationData : public NotificationData {
 public:
  std::optional<std::string> GetMessage() const override { return message; }

  std::optional<std::string> message;
};

}  // namespace Framework::Utils
