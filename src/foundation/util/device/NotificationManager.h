#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "foundation/util/device/NotificationConfig.h"

namespace Framework::Utils {

class NotificationManager : public engine::Component {
 public:
  // Schedules nothing: the stand-in kit logs what each entry would schedule.
  static void Run(const NotificationConfig& config);

  std::shared_ptr<NotificationConfig> config;
};

}  // namespace Framework::Utils
