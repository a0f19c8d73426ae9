#pragma once
#include <any>
#include <string>

#include "foundation/util/events/BaseEvent.h"

namespace Kestrix::ClientSDK {

// One message command of the remote service on the event bus. The game's
// remote manager publishes it, or a class derived from it, with superEvent on;
// MessageHandler listens to this class.
class RemoteServiceEvent : public Vantorel::Events::BaseEvent {
 public:
  VANTOREL_EVENT(RemoteServiceEvent, Vantorel::Events::BaseEvent)

  RemoteServiceEvent() = default;
  RemoteServiceEvent(std::string message, std::any body) : message(std::move(message)), body(std::move(body)) {}

  std::string message;
  std::any body;
};

}  // namespace Kestrix::ClientSDK
