/*
 * Routes each RemoteServiceEvent from the event bus to the handlers registered under its message
 * name. The first call of Instance() subscribes the object to the bus, so events raised earlier
 * reach no handler. The registrations are kept without a lock, so registering and dispatching
 * belong on one thread.
 */
#include "clientsdk/dispatch/MessageHandler.h"

#include <algorithm>

#include "foundation/util/events/EventCenter.h"

namespace Kestrix::ClientSDK {

MessageHandler& MessageHandler::Instance() {
  // The object is never deleted, because the bus keeps a pointer to it.
  static MessageHandler* instance = [] {
    auto* created = new MessageHandler();
    Vantorel::Events::EventCenter::Instance().Register<RemoteServiceEvent>(
        Vantorel::Events::EventCenter::EventHandler<RemoteServiceEvent>(created,
                                                                        &MessageHandler::HandleRemoteServiceEvent));
    return created;
  }();
  return *instance;
}

void MessageHandler::Register(const std::string& messageType, OnReciveMessage handler) {
  handlers[messageType].push_back(std::move(handler));
}

void MessageHandler::Unregister(const std::string& messageType, const OnReciveMessage& handler) {
  auto it = handlers.find(messageType);
  if (it == handlers.end()) return;
  auto& list = it->second;
  // The last registration goes first, as with combined delegates.
  auto found = std::find(list.rbegin(), list.rend(), handler);
  if (found == list.rend()) return;
  // base() of a reverse iterator points one element further on, hence the step first: for the last
  // of three handlers found.base() is the end and next(found).base() is index 2.
  list.erase(std::next(found).base());
  if (list.empty()) handlers.erase(it);
}

void MessageHandler::HandleRemoteServiceEvent(const void*, RemoteServiceEvent& evt) {
  OnHandleMessage(evt.message, evt.body);
}

void MessageHandler::OnHandleMessage(const std::string& messageType, const std::any& data) {
  auto it = handlers.find(messageType);
  if (it == handlers.end()) return;
  // A copy: a handler may register or unregister while the name is dispatched.
  std::vector<OnReciveMessage> list = it->second;
  for (const auto& handler : list) handler(messageType, data);
}

}  // namespace Kestrix::ClientSDK
