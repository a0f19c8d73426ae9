#pragma once
#include <memory>

#include "platform/services/vantservices/AsyncResult_Empty.h"
#include "platform/services/vantservices/AuthenticationClient.h"
#include "platform/services/vantservices/EventClient.h"
#include "platform/services/vantservices/PlayerCredentialsSilent.h"

namespace VantServices {

// The library's entry to sessions and events; the clients it gives are borrowed.
class Facade {
 public:
  // Owned by the caller; raises VantServicesException when the library can't be reached.
  std::unique_ptr<AsyncResult_Empty> createSession(const PlayerCredentialsSilent& credentials);
  // Not awaited: the library ends the session by itself.
  void deleteSession();
  AuthenticationClient& getAuthenticationClient() { return authenticationClient_; }
  EventClient& getEventClient() { return eventClient_; }

 private:
  AuthenticationClient authenticationClient_;
  EventClient eventClient_;
};

}  // namespace VantServices
