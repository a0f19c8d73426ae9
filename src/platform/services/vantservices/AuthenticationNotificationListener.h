#pragma once
#include <memory>

#include "platform/kits/VantServicesKitStandIn.h"
#include "platform/services/vantservices/AuthenticationNotification.h"

namespace VantServices {

class AuthenticationNotificationListener {
 public:
  explicit AuthenticationNotificationListener(std::shared_ptr<Lanternfall::Platform::VantServicesKitStandIn::NotificationQueue> queue)
      : queue_(std::move(queue)) {}
  // Returns at once: the oldest pending notification, type None when nothing is pending.
  std::unique_ptr<AuthenticationNotification> popNotification();

 private:
  std::shared_ptr<Lanternfall::Platform::VantServicesKitStandIn::NotificationQueue> queue_;
};

}  // namespace VantServices
