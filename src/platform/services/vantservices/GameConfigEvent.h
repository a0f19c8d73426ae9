#pragma once
#include "platform/services/vantservices/String.h"
#include "platform/services/vantservices/Vector_EventTypeInfo.h"

namespace VantServices {

// What the library sends with its own game-start event.
class GameConfigEvent {
 public:
  // Raises VantServicesException when the library refuses or can't be reached.
  GameConfigEvent(const String& gameStartEventGameVersion, const Vector_EventTypeInfo& eventTypesForSaveGame,
                  const String& gameStartEventCustomData);

  String gameStartEventGameVersion;
  Vector_EventTypeInfo eventTypesForSaveGame;
  String gameStartEventCustomData;
};

}  // namespace VantServices
