#pragma once
// The facade of the client SDK: holds the game server's root and the signing
// settings, owns the action runner and worker, the session and the server
// clock, keeps the feature clients, and logs the player in with a signed
// request posted straight to the server.
#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "clientsdk/transport/IRemoteActionHttp.h"
#include "clientsdk/startup/IRemoteReporter.h"
#include "clientsdk/service/IRemoteServiceClock.h"
#include "clientsdk/service/IRemoteServiceFacade.h"
#include "clientsdk/service/IRemoteServiceGameConfigLoader.h"
#include "clientsdk/service/IRemoteServiceLiveEventConfigLoader.h"
#include "clientsdk/service/IRemoteServiceOfflinePlayerLoader.h"
#include "clientsdk/service/ISystemClockProvider.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/worker/NetActionContext.h"
#include "clientsdk/worker/RemoteActionClient.h"
#include "clientsdk/worker/RemoteActionTime.h"
#include "clientsdk/worker/RemoteServiceActionLibraryBuilder.h"
#include "clientsdk/worker/RemoteServiceActionRunner.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "clientsdk/service/RemoteServiceDataContext.h"
#include "clientsdk/dispatch/SendMessageCommandDelegate.h"
#include "foundation/login/DevicePlatform.h"
#include "foundation/config/GameConfigSignature.h"
#include "foundation/login/LoginResponseDTO.h"
#include "foundation/base/OrderedMap.h"

namespace Kestrix::BaseGame {
class LoginRequest;
}

namespace Kestrix::ClientSDK {

class RemoteService final : public IRemoteServiceFacade {
 public:
  using LoginCallback = std::function<void(std::shared_ptr<Kestrix::BaseGame::LoginResponseDTO> loginResponse,
                                           std::shared_ptr<NetActionContext> loginContext, int errorCode,
                                           const std::string& debugErrorMessage)>;
  using LogoutCallback = std::function<void(int errorCode, const std::string& errorMessage)>;
  using ConfigHashList = std::vector<std::shared_ptr<Kestrix::BaseGame::GameConfigSignature>>;
  using LiveEventHashMap = Kestrix::BaseGame::OrderedMap<std::string, Kestrix::BaseGame::Nullable<std::string>>;

  static constexpr const char* LoginUrl = "/login2";
  static constexpr const char* EmptyGuid = "00000000-0000-0000-0000-000000000000";

  // md5Salt and deviceIdKey are the deployment settings shared with the game
  // server (DeploymentSettings::RequestSalt and DeviceIdKey); neither is ever
  // logged. The action-library builder and the reporter may be none. A null
  // workerClock is the machine's clock.
  RemoteService(std::string rootUrl, std::string gameNamespace, std::string md5Salt, std::string deviceIdKey,
                std::shared_ptr<IRemoteActionHttp> actionHttp,
                std::shared_ptr<IRemoteServiceGameConfigLoader> configLoader,
                std::shared_ptr<IRemoteServiceLiveEventConfigLoader> liveEventConfigLoader,
                std::shared_ptr<Kestrix::BaseGame::WakeClient> wakeClient,
                std::shared_ptr<RemoteServiceActionLibraryBuilder> actionLibraryBuilder,
                std::shared_ptr<Kestrix::BaseGame::IPlayerDataSaver> playerDataSaver,
                std::shared_ptr<Kestrix::BaseGame::IPlayerDataObserver> playerDataObserver,
                std::shared_ptr<ISystemClockProvider> systemClockProvider,
                std::shared_ptr<IRemoteReporter> remoteReporter,
                std::shared_ptr<IRemoteServiceClock> workerClock = nullptr);
  ~RemoteService() override;
  RemoteService(const RemoteService&) = delete;
  RemoteService& operator=(const RemoteService&) = delete;

  // Elapsed milliseconds since the last call, for the worker's tick.
  void Update(int64_t deltaTime);
  // A fresh running worker before a login; the session, the clock and the
  // clients stay. Actions still queued are dropped.
  void Reset();

  // Posts the login; the outcome arrives once through loginCallback, on the
  // main thread. networkTimeOut does not change the request.
  void Login(Kestrix::BaseGame::DevicePlatform platform, const std::string& deviceId, const std::string& acqMarketingId,
             const std::string& timeZone, const std::string& clientVersion, const std::string& patchVersion,
             const Kestrix::BaseGame::Nullable<ConfigHashList>& gameConfigHashes, int64_t liveEventVersion,
             const Kestrix::BaseGame::Nullable<LiveEventHashMap>& liveEventConfigHashes,
             const std::string& fbDeferredDeepLink, const std::string& conversionData, const std::string& gameLanguage,
             const std::string& deviceModel, const std::string& deviceFamily, const std::string& systemName,
             const std::string& systemVersion, const std::string& abGroupName, int32_t abGroupId,
             LoginCallback loginCallback, std::shared_ptr<NetActionContext> context, int32_t networkTimeOut);
  void Logout(LogoutCallback logoutCallback);
  // The dormant offline start: a session from the local saves.
  void LoginOffline(IRemoteServiceOfflinePlayerLoader& loader, const std::string& profileId,
                    const std::string& profileName,
                    std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configCollection,
                    std::shared_ptr<Kestrix::BaseGame::LiveEventCollection> liveEvents,
                    std::shared_ptr<Kestrix::BaseGame::PlayerPreferenceDTO> preference);

  // The login token of "s-ltoken2": Base64 of "{platform}:{deviceId}:{keyed device hash}".
  std::string LoginToken(Kestrix::BaseGame::DevicePlatform platform, const std::string& deviceId) const;

  // --- feature clients
  // Registered under the client's runtime class. With ignoreExits an existing
  // client of the class is kept and false answered; without it a second one
  // throws std::invalid_argument.
  bool AddActionClient(std::shared_ptr<RemoteActionClient> client, bool ignoreExits);
  // Throws std::out_of_range when no client of the class is registered.
  std::shared_ptr<RemoteActionClient> GetActionClient(std::type_index clientType) const;
  template <class T>
  std::shared_ptr<T> GetActionClient() const {
    const std::shared_ptr<RemoteActionClient>* found = actionClients.Find(std::type_index(typeid(T)));
    return found ? std::dynamic_pointer_cast<T>(*found) : nullptr;
  }
  bool HasClient(std::type_index clientType) const { return actionClients.Contains(clientType); }
  const Kestrix::BaseGame::OrderedMap<std::type_index, std::shared_ptr<RemoteActionClient>>& ActionClients() const {
    return actionClients;
  }

  // --- errors
  void ReportException(const std::string& message, const std::string& stackTrace);
  static std::string FlattenException(std::exception_ptr exception);

  bool LoginRequestSent() const;
  void ResetLoginRequestSent();
  bool IsRunningActionPreHandle() const;
  bool IsRunningActionPostHandle() const;

  const std::string& DeviceIdKey() const { return deviceIdKey; }
  RemoteActionTime& ActionTime() { return *actionTime; }
  const std::shared_ptr<IRemoteReporter>& RemoteReporter() const { return remoteReporter; }
  void SetOfflineMode(bool value) { offlineMode = value; }
  const SendMessageCommandDelegate& GetSendMessageCommandDelegate() const { return sendMessageCommandDelegate; }
  void SetSendMessageCommandDelegate(SendMessageCommandDelegate handler) {
    sendMessageCommandDelegate = std::move(handler);
  }

  // --- IRemoteServiceFacade
  const std::string& RootUrl() const override { return rootUrl; }
  const std::string& GameNamespace() const override { return gameNamespace; }
  const std::string& Md5Salt() const override { return md5Salt; }
  IRemoteActionHttp& ActionHttp() override { return *actionHttp; }
  bool OfflineMode() const override { return offlineMode; }
  RemoteServiceDataContext& DataContext() override { return dataContext; }
  RemoteServiceActionRunner& ActionRunner() override { return *actionRunner; }
  RemoteServiceActionWorker& ActionWorker() override { return *actionWorker; }
  int64_t GetActionTime() override { return actionTime->ServerTime(); }
  // To the game's delegate; an exception it raises is logged and reported.
  void SendMessageCommand(const std::string& message, const std::any& body) override;
  // Logs "RemoteService Exception" and reports; nothing escapes.
  void LogException(std::exception_ptr exception) override;
  // In registration order; an exception from a client reaches the caller.
  void UpdateActionClients(int64_t now) override;
  void ConnectActionClients() override;
  void DisconnectActionClients(int64_t now) override;
  // The worker's reactions, passed to the feature client concerned when it is attached.
  void PostponeHeartBeat(int64_t now) override;
  void PullPlayerMessagesNow() override;
  void PullBroadcastMessagesNow() override;
  void PullLiveEvents() override;
  void RefreshPromotionPacks() override;
  void PullSubscriptionTransactions() override;

 private:
  void InitService();
  void OnDirectLoginHttpResponse(int status, const Kestrix::BaseGame::Nullable<std::string>& error,
                                 const Kestrix::BaseGame::Nullable<std::string>& content,
                                 const std::shared_ptr<Kestrix::BaseGame::LoginRequest>& request,
                                 const std::shared_ptr<NetActionContext>& context, const LoginCallback& loginCallback);
  // Sets up the session from the reply, or throws a BaseActionException with
  // the login's code. found is the reply once one was read, even if the session step failed.
  void ReadLoginAnswer(int status, const Kestrix::BaseGame::Nullable<std::string>& error,
                       const Kestrix::BaseGame::Nullable<std::string>& content,
                       std::shared_ptr<Kestrix::BaseGame::LoginResponseDTO>& found);
  void InitDataContext(const Kestrix::BaseGame::LoginResponseDTO& loginResponse);
  void OnLogin(const NetActionCallbackContext& callbackContext, const LoginCallback& loginCallback);

  std::string rootUrl;
  std::string gameNamespace;
  std::string md5Salt;
  std::string deviceIdKey;
  bool offlineMode = false;
  std::shared_ptr<IRemoteActionHttp> actionHttp;
  std::shared_ptr<IRemoteServiceGameConfigLoader> configLoader;
  std::shared_ptr<IRemoteServiceLiveEventConfigLoader> liveEventConfigLoader;
  std::shared_ptr<Kestrix::BaseGame::WakeClient> wakeClient;
  std::shared_ptr<RemoteServiceActionLibraryBuilder> actionLibraryBuilder;
  std::shared_ptr<Kestrix::BaseGame::IPlayerDataSaver> playerDataSaver;
  std::shared_ptr<Kestrix::BaseGame::IPlayerDataObserver> playerDataObserver;
  std::shared_ptr<ISystemClockProvider> systemClockProvider;
  std::shared_ptr<IRemoteReporter> remoteReporter;
  std::shared_ptr<IRemoteServiceClock> workerClock;
  SendMessageCommandDelegate sendMessageCommandDelegate;

  // Before the worker: its construction already disconnects the clients.
  Kestrix::BaseGame::OrderedMap<std::type_index, std::shared_ptr<RemoteActionClient>> actionClients;
  RemoteServiceDataContext dataContext;
  std::unique_ptr<RemoteActionTime> actionTime;
  std::unique_ptr<RemoteServiceActionRunner> actionRunner;
  std::unique_ptr<RemoteServiceActionWorker> actionWorker;
};

}  // namespace Kestrix::ClientSDK
