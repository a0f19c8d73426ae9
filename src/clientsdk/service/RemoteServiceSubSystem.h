#pragma once
#include <any>
#include <string>

#include "clientsdk/service/IRemoteServiceFacade.h"

namespace Kestrix::ClientSDK {

// Base of the action worker and runner: both reach the service, and through it
// each other, by their facade.
class RemoteServiceSubSystem {
 public:
  explicit RemoteServiceSubSystem(IRemoteServiceFacade& remoteService) : m_Facade(remoteService) {}
  virtual ~RemoteServiceSubSystem() = default;
  RemoteServiceSubSystem(const RemoteServiceSubSystem&) = delete;
  RemoteServiceSubSystem& operator=(const RemoteServiceSubSystem&) = delete;

  IRemoteServiceFacade& Facade() const { return m_Facade; }

  void SendMessageCommand(const std::string& message, const std::any& body) const {
    m_Facade.SendMessageCommand(message, body);
  }

 private:
  IRemoteServiceFacade& m_Facade;
};

}  // namespace Kestrix::ClientSDK
