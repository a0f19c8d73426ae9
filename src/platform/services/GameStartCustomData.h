#pragma once
#include "engine/json/JsonValue.h"
#include "platform/services/vantservices/String.h"

namespace Lanternfall::Platform {

// The device facts the services library sends with its game-start event.
class GameStartCustomData {
 public:
  // "osVersion" and "hardware", as the platform reports them.
  GameStartCustomData();
  // The table as one compact JSON object.
  VantServices::String ToString() const;

  engine::json::JsonValue customData;
};

}  // namespace Lanternfall::Platform
