/*
 * Gives access to the open session: its info, and a listener through which later session changes
 * are polled.
 */
#pragma once
#include <memory>

#include "platform/services/vantservices/AuthenticationNotificationListener.h"
#include "platform/services/vantservices/SessionInfo.h"

namespace VantServices {

class AuthenticationClient {
 public:
  // Owned by the caller.
  std::unique_ptr<SessionInfo> getSessionInfo();
  // Owned by the caller, who has to poll it; nothing is called back.
  std::unique_ptr<AuthenticationNotificationListener> createNotificationListener();
};

}  // namespace VantServices
