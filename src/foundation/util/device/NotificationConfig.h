#pragma once
#include <memory>
#include <vector>

#include "foundation/util/device/NotificationData.h"

namespace Framework::Utils {

// The settings asset "NotificationConfig" of the content bundle "gameconfig".
class NotificationConfig {
 public:
  // Entries of any kind, each keeping its kind.
  std::vector<std::shared_ptr<NotificationData>> notifications;
};

}  // namespace Framework::Utils
