#pragma once
#include <any>
#include <cstdint>
#include <exception>
#include <string>

namespace Kestrix::ClientSDK {

class IRemoteActionHttp;
class RemoteServiceActionRunner;
class RemoteServiceActionWorker;
class RemoteServiceDataContext;

// What the action runner and worker need of the remote service that owns them.
// The service implements it; tests supply a small one.
class IRemoteServiceFacade {
 public:
  virtual ~IRemoteServiceFacade() = default;

  // The game server root; "/action" is appended. No trailing slash.
  virtual const std::string& RootUrl() const = 0;
  // Prefix of the handler classes' namespaces; empty turns the prefix check off.
  virtual const std::string& GameNamespace() const = 0;
  // Appended to every body before it is signed; never logged.
  virtual const std::string& Md5Salt() const = 0;
  virtual IRemoteActionHttp& ActionHttp() = 0;
  virtual bool OfflineMode() const = 0;
  virtual RemoteServiceDataContext& DataContext() = 0;
  virtual RemoteServiceActionRunner& ActionRunner() = 0;
  virtual RemoteServiceActionWorker& ActionWorker() = 0;

  // Server time of the last login plus the local seconds passed since (Unix seconds).
  virtual int64_t GetActionTime() = 0;

  // To the game's message-command receiver; an exception it raises is logged, not propagated.
  virtual void SendMessageCommand(const std::string& message, const std::any& body) = 0;
  // Logs and reports; never throws.
  virtual void LogException(std::exception_ptr exception) = 0;

  // The attached feature clients, in the service's order (now = Unix seconds).
  virtual void UpdateActionClients(int64_t now) = 0;
  virtual void ConnectActionClients() = 0;
  virtual void DisconnectActionClients(int64_t now) = 0;

  // Reactions of the feature clients to the worker; a client that is not
  // attached ignores them.
  virtual void PostponeHeartBeat(int64_t /*now*/) {}
  virtual void PullPlayerMessagesNow() {}
  virtual void PullBroadcastMessagesNow() {}
  virtual void PullLiveEvents() {}
  // Only when the shop client has its promotion packs enabled.
  virtual void RefreshPromotionPacks() {}
  virtual void PullSubscriptionTransactions() {}
};

}  // namespace Kestrix::ClientSDK
