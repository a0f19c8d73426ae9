#pragma once
#include "platform/services/vantservices/ApplicationId.h"
#include "platform/services/vantservices/GameConfigEvent.h"
#include "platform/services/vantservices/String.h"

namespace VantServices {

class GameConfig {
 public:
  // Raises VantServicesException when the library refuses or can't be reached.
  GameConfig(const ApplicationId& applicationId, const String& applicationBuildId, const GameConfigEvent& gameConfigEvent);

  ApplicationId applicationId;
  String applicationBuildId;
  GameConfigEvent gameConfigEvent;
};

}  // namespace VantServices
