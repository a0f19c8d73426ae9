#pragma once
#include <any>
#include <map>
#include <string>
#include <vector>

#include "clientsdk/dispatch/MessageDelegate.h"
#include "clientsdk/service/RemoteServiceEvent.h"

namespace Kestrix::ClientSDK {

// Dispatches the SDK's message commands to the game by name. Created on first
// use, it listens to RemoteServiceEvent on the event bus for the rest of the run.
class MessageHandler {
 public:
  using OnReciveMessage = MessageDelegate<const std::string& /*messageType*/, const std::any& /*data*/>;

  static MessageHandler& Instance();

  // Handlers of one name run in registration order.
  void Register(const std::string& messageType, OnReciveMessage handler);
  // The name goes when its last handler does; an unknown name or handler changes nothing.
  void Unregister(const std::string& messageType, const OnReciveMessage& handler);
  bool HasHandlers(const std::string& messageType) const { return handlers.count(messageType) != 0; }

  void HandleRemoteServiceEvent(const void* sender, RemoteServiceEvent& evt);
  // A handler's exception ends the dispatch and reaches the caller.
  void OnHandleMessage(const std::string& messageType, const std::any& data);

 private:
  MessageHandler() = default;

  std::map<std::string, std::vector<OnReciveMessage>> handlers;
};

}  // namespace Kestrix::ClientSDK
