#pragma once
#include "platform/services/vantservices/EventInfoCustom.h"

namespace VantServices {

enum class PushEventResult {
  Success = 0,
  ContextCreationInvalid = 1,
  ContextCreationButAlreadyExist = 2,
  ContextDeletionButDoesNotExist = 3,
  PopEndOfGameCalled = 4,
};

const char* ToString(PushEventResult result);

// The library delivers pushed events by itself.
class EventClient {
 public:
  // Raises VantServicesException when the library can't be reached.
  PushEventResult pushEvent(const EventInfoCustom& event);
};

}  // namespace VantServices
