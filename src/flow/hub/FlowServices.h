#pragma once
// What the lower layers declared for the flow hub to fill: the story's
// services, the facades' services, the client SDK's error handler and
// environment, and the player shell's host. Installed when the hub wakes.
#include <memory>

#include "clientsdk/service/IErrorHandler.h"

namespace Lanternfall {

class FlowManager;

class FlowServices {
 public:
  static void Install(FlowManager& hub);
  // Drops what Install set that still points at this hub.
  static void Uninstall(FlowManager& hub);
  // The error alert the hub, the facades and the client SDK share; null before Install.
  static std::shared_ptr<Kestrix::ClientSDK::IErrorHandler> ErrorAlert();
};

}  // namespace Lanternfall
