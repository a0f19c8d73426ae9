/*
 * Holds the client side of a player's session: it logs in, turns the answer into a live game
 * world, and hosts the feature clients that run while the session lasts. Login posts straight to
 * the HTTP transport, and its answer passes through decoding, filling of the data context and
 * connecting of the clients before the game's callback hears of it. Logout goes through the action
 * worker instead. Runner, worker and loaders share one data context, which the online and the
 * offline login both fill. Errors met in the answer become a code and a message for the callback.
 */
#include "clientsdk/service/RemoteService.h"

#include <cstdio>
#include <stdexcept>

#include "clientsdk/clients/HeartBeatActionClientExtension.h"
#include "clientsdk/clients/LiveEventActionClient.h"
#include "clientsdk/worker/RemoteServiceNetOptions.h"
#include "clientsdk/service/SystemRemoteServiceClock.h"
#include "foundation/actions/ActionChannel.h"
#include "foundation/actions/ActionHeader.h"
#include "foundation/actions/ActionLibrary.h"
#include "foundation/actions/ActionResponse.h"
#include "foundation/base/Base64Util.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/errors/ClientActionProtocolExceptionCode.h"
#include "foundation/errors/CoreActionExceptionCode.h"
#include "foundation/base/DeviceIdObfuscation.h"
#include "foundation/base/ExceptionUtil.h"
#include "foundation/base/GLibcRandR.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/config/GameConfigResponseDTO.h"
#include "foundation/world/GameWorld.h"
#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/liveevent/LiveEventsResponseDTO.h"
#include "foundation/login/LoginRequest.h"
#include "foundation/login/LogoutRequest.h"
#include "foundation/base/Md5Signature.h"
#include "foundation/world/PlayerData.h"
#include "foundation/login/PlayerPreferenceDTO.h"
#include "foundation/login/PlayerProfileDTO.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

namespace {

int32_t Code(ClientActionProtocolExceptionCode code) { return static_cast<int32_t>(code); }

// An exception_ptr can't be inspected directly, so it is rethrown and caught again to reach its
// text. The pointer must not be null, since rethrowing a null one is undefined.
std::string MessageOf(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

}  // namespace

// The transport and both loaders are required; a missing worker clock is replaced by the system
// one. The other collaborators are stored without a check here.
RemoteService::RemoteService(std::string rootUrl, std::string gameNamespace, std::string md5Salt,
                             std::string deviceIdKey, std::shared_ptr<IRemoteActionHttp> actionHttp,
                             std::shared_ptr<IRemoteServiceGameConfigLoader> configLoader,
                             std::shared_ptr<IRemoteServiceLiveEventConfigLoader> liveEventConfigLoader,
                             std::shared_ptr<WakeClient> wakeClient,
                             std::shared_ptr<RemoteServiceActionLibraryBuilder> actionLibraryBuilder,
                             std::shared_ptr<IPlayerDataSaver> playerDataSaver,
                             std::shared_ptr<IPlayerDataObserver> playerDataObserver,
                             std::shared_ptr<ISystemClockProvider> systemClockProvider,
                             std::shared_ptr<IRemoteReporter> remoteReporter,
                             std::shared_ptr<IRemoteServiceClock> workerClock)
    : rootUrl(std::move(rootUrl)),
      gameNamespace(std::move(gameNamespace)),
      md5Salt(std::move(md5Salt)),
      deviceIdKey(std::move(deviceIdKey)),
      actionHttp(std::move(actionHttp)),
      configLoader(std::move(configLoader)),
      liveEventConfigLoader(std::move(liveEventConfigLoader)),
      wakeClient(std::move(wakeClient)),
      actionLibraryBuilder(std::move(actionLibraryBuilder)),
      playerDataSaver(std::move(playerDataSaver)),
      playerDataObserver(std::move(playerDataObserver)),
      systemClockProvider(std::move(systemClockProvider)),
      remoteReporter(std::move(remoteReporter)),
      workerClock(workerClock ? std::move(workerClock) : std::make_shared<SystemRemoteServiceClock>()) {
  // The parameters share their names with the members and have been moved from by now. Without
  // this-> the tests would look at the emptied parameters and throw for valid arguments.
  if (!this->actionHttp) throw std::invalid_argument("RemoteService needs an HTTP transport");
  if (!this->configLoader || !this->liveEventConfigLoader)
    throw std::invalid_argument("RemoteService needs the configuration and live-event loaders");
  InitService();
}

RemoteService::~RemoteService() = default;

// Runs once, from the constructor, after the required collaborators have been checked. The data
// context is filled before the runner and the worker are made, because both receive this service
// and can reach the context through it.
void RemoteService::InitService() {
  // Without a builder no action library is created here.
  if (actionLibraryBuilder) ActionLibrary::CreateInsance(std::nullopt, actionLibraryBuilder->AdditionalActionAssemblyTypes);
  dataContext.Wake = wakeClient;
  dataContext.ConfigLoader = configLoader;
  dataContext.LiveEventConfigLoader = liveEventConfigLoader;
  dataContext.PlayerDataSaver = playerDataSaver;
  dataContext.PlayerDataObserver = playerDataObserver;
  actionTime = std::make_unique<RemoteActionTime>(systemClockProvider);
  actionRunner = std::make_unique<RemoteServiceActionRunner>(*this, false);
  actionWorker = std::make_unique<RemoteServiceActionWorker>(*this, true, workerClock);
  // Comes last because the extension receives the whole service, which by now has its runner and
  // worker.
  HeartBeatActionClientExtension::AddHeartBeatClient(*this);
}

void RemoteService::Update(int64_t deltaTime) { actionWorker->FixedUpdate(deltaTime); }

// Disconnects through the worker's method rather than the service's own, which needs the time
// passed in. Reset itself takes no client out of the registry.
void RemoteService::Reset() {
  actionWorker->Reset();
  actionWorker->DisconnectActionClients();
}

// The token is the Base64 form of three parts joined by colons: the platform's number, the device
// id and a value generated from the id and deviceIdKey. Platform number 2 and id "abc" give
// "2:abc:" plus the generated part before encoding. Base64 is readable by anyone, so the token
// belongs in the log no more than the id does.
std::string RemoteService::LoginToken(DevicePlatform platform, const std::string& deviceId) const {
  std::string text = std::to_string(static_cast<int32_t>(platform)) + ":" + deviceId + ":" +
                     DeviceIdObfuscation::Generate(deviceId, deviceIdKey);
  return Base64Util::Encode(text);
}

// Builds and signs the request, then returns without waiting for the answer. A request that can't
// be written throws to the caller before anything is sent, and the callback is not run; trouble
// with the answer reaches the callback as an error code.
void RemoteService::Login(DevicePlatform platform, const std::string& deviceId, const std::string& acqMarketingId,
                          const std::string& timeZone, const std::string& clientVersion,
                          const std::string& patchVersion, const Nullable<ConfigHashList>& gameConfigHashes,
                          int64_t liveEventVersion, const Nullable<LiveEventHashMap>& liveEventConfigHashes,
                          const std::string& fbDeferredDeepLink, const std::string& conversionData,
                          const std::string& gameLanguage, const std::string& deviceModel,
                          const std::string& deviceFamily, const std::string& systemName,
                          const std::string& systemVersion, const std::string& abGroupName, int32_t abGroupId,
                          LoginCallback loginCallback, std::shared_ptr<NetActionContext> context,
                          int32_t /*networkTimeOut: the login keeps the default time-outs*/) {
  auto request = std::make_shared<LoginRequest>();
  request->AcqMarketingId = acqMarketingId;
  request->TimeZone = timeZone;
  request->ClientVersion = clientVersion;
  request->PatchVersion = patchVersion;
  request->ConfigHashes = gameConfigHashes;
  request->LiveEventVersion = liveEventVersion;
  request->LiveEventConfigHashes = liveEventConfigHashes;
  request->FBDeferredDeepLink = fbDeferredDeepLink;
  request->ConversionData = conversionData;
  request->GameLanguage = gameLanguage;
  request->DeviceModel = deviceModel;
  request->DeviceFamily = deviceFamily;
  request->SystemName = systemName;
  request->SystemVersion = systemVersion;
  request->ABGroupName = abGroupName;
  request->ABGroupId = abGroupId;

  RemoteServiceNetOptions options;
  options.timeout = RemoteServiceNetOptions::DefaultNetworkTimeout;
  options.networkStatusMonitorAbortTimeout = RemoteServiceNetOptions::DefaultNetworkStatusMonitorAbortTimeout;
  options.ignoreNetWorkError = false;
  options.acceptGzipEncoding = true;

  Nullable<std::string> body;
  auto library = SerializableDataLibrary::Instance();
  if (!library) throw std::logic_error("Login needs the record registry (SerializableDataLibrary)");
  // A serializer that reports success but leaves the body empty counts as a failure too, so *body
  // can be used from here on.
  if (!library->SerializeToJsonStringAuto(request, body) || !body)
    throw std::logic_error("Login could not write the LoginRequest");

  options.customHeaders.Add(ActionHeader::SessionId, "");
  options.customHeaders.Add(ActionHeader::Channel, EnumToString(ActionChannel::OrderPlayer));
  options.customHeaders.Add(ActionHeader::LoginTokenV2, LoginToken(platform, deviceId));
  // The signature covers the exact body text followed by the salt. The same string must be posted
  // below: serializing again or changing it after this line would leave the signature not
  // matching.
  options.customHeaders.Add(ActionHeader::Signature, Md5Signature::GenerateMd5(*body + md5Salt));

  // The device id identifies the player's phone: it stays out of the log.
  ShareLog::Instance().Debug("Login Start " + EnumToString(platform) + ":<device id>");
  // Raised before Post, so it is already set if the transport runs the callback within the call.
  actionWorker->SetLoginRequestSent(true);
  // The callback holds a plain this, so the service must still exist when the answer arrives. The
  // request and the context are kept alive by the captured shared pointers.
  actionHttp->Post(rootUrl + LoginUrl, *body, options,
                   [this, request, context, loginCallback = std::move(loginCallback)](
                       int status, const Nullable<std::string>& error, const Nullable<std::string>& content) {
                     OnDirectLoginHttpResponse(status, error, content, request, context, loginCallback);
                   });
}

// Reduces whatever goes wrong with the answer to one code and message, so that OnLogin is the
// single place that informs the game. Code 0 means the session is ready.
void RemoteService::OnDirectLoginHttpResponse(int status, const Nullable<std::string>& error,
                                              const Nullable<std::string>& content,
                                              const std::shared_ptr<LoginRequest>& request,
                                              const std::shared_ptr<NetActionContext>& context,
                                              const LoginCallback& loginCallback) {
  std::shared_ptr<LoginResponseDTO> found;
  int32_t code = 0;
  std::string message;
  try {
    // The response is filled by reference, so it can be set even when a later step throws. OnLogin
    // hands out no response when the code is not 0, which keeps a half-applied login from the
    // game.
    ReadLoginAnswer(status, error, content, found);
  } catch (const BaseActionException& e) {
    // Keeps the code the exception carries, such as the transport's status or a protocol error. It
    // is not logged here because OnLogin logs it.
    code = e.Code();
    message = e.what();
  } catch (...) {
    // The details go to the log and the reporter, while the callback gets just the general code
    // and a fixed text.
    LogException(std::current_exception());
    code = Code(ClientActionProtocolExceptionCode::Unknow);
    message = "OnDirectLoginHttpResponse met unexpected error";
  }
  // OnLogin already catches what the callback throws. This outer catch covers the rest, such as
  // building the context, so that nothing escapes into the transport.
  try {
    NetActionCallbackContext callbackContext(request, found, context, code, message);
    OnLogin(callbackContext, loginCallback);
  } catch (...) {
    LogException(std::current_exception());
  }
}

// Decodes the envelope, takes the first response and starts the session from it. Returning
// normally means the data context is filled and the clients are connected.
void RemoteService::ReadLoginAnswer(int status, const Nullable<std::string>& error,
                                    const Nullable<std::string>& content, std::shared_ptr<LoginResponseDTO>& found) {
  // A transport status other than 0 is passed on as the error code itself: status 7 without an
  // error text becomes code 7 with an empty text.
  if (status != 0) throw BaseActionException(status, error.value_or(std::string()));
  auto answer = actionRunner->ReadAnswerEnvelope(content);
  // This is a reference into the answer, so answer has to stay in scope while it is used.
  const auto& responses = answer->Data->Responses;
  // Just the first response is read; further ones are ignored. This exception carries no action
  // code, so the caller reports it as the general unknown error.
  if (!responses || responses->empty()) throw std::out_of_range("the login answer holds no response");
  std::shared_ptr<ActionResponse> first = RemoteServiceActionRunner::GetGameActionResponse(responses->front());
  if (!first) throw std::runtime_error("the login answer's first response is null");
  // The cast gives null both for a missing result and for one of another type, and both are
  // reported as a protocol error.
  found = std::dynamic_pointer_cast<LoginResponseDTO>(first->Result);
  if (!found)
    throw BaseActionException(Code(ClientActionProtocolExceptionCode::ProtocolError),
                              "Login Response has some object typer conversation error");

  // The order matters: the clients connect to a context that already holds the world, and the
  // notification flags are handled once the clients are there to react.
  try {
    InitDataContext(*found);
    actionWorker->ConnectActionClients();
    actionWorker->ProcessNotification(first->NotificationFlags);
  } catch (const std::exception& e) {
    ShareLog::Instance().Error(std::string("Login Response has some error: ") + ExceptionUtil::FlattenException(e));
    // Undoes a partly built session, since the failure may have come after some clients connected
    // or some context fields were written. The clients are disconnected first, while the context
    // is still in place.
    actionWorker->DisconnectActionClients();
    actionWorker->ResetDataContext();
    throw BaseActionException(Code(ClientActionProtocolExceptionCode::ProtocolLoginResponseInvalid),
                              std::string("Login Response has some error: ") + e.what());
  }
}

// Checks the required parts before writing anything, then fills the context, updates the
// configurations and live events, and builds the world over them. It throws on failure and leaves
// the clean-up to ReadLoginAnswer.
void RemoteService::InitDataContext(const LoginResponseDTO& loginResponse) {
  int64_t start = actionWorker->StopwatchMilliseconds();
  ShareLog::Instance().Debug("Login callback start:" + std::to_string(start));

  // A profile id can be missing in three ways: absent, empty or the all-zero form held in
  // EmptyGuid.
  if (!loginResponse.ProfileId || loginResponse.ProfileId->empty() || *loginResponse.ProfileId == EmptyGuid)
    throw std::runtime_error("ProfileId is Empty Guid in LoginResponse");
  if (!loginResponse.PlayerProfileDTO)
    throw std::runtime_error("PlayerData is null in LoginResponse");
  if (!loginResponse.ConfigResponseDTO) throw std::runtime_error("ConfigResponse is null in LoginResponse");
  if (!loginResponse.Preference) throw std::runtime_error("Preference is null in LoginResponse");

  actionTime->SetServerTime(loginResponse.ServerTime);
  dataContext.SessionId = loginResponse.SessionId;
  dataContext.ProfileId = loginResponse.ProfileId;
  dataContext.ProfileName = loginResponse.ProfileName;
  // Seeded through SetSeed so that a seed of 0 stays 0 and does not turn into the clock's.
  auto random = std::make_shared<GLibcRandR>(1);
  // Replaces the 1 given to the constructor. The server replays the session's actions, so both
  // sides have to draw the same sequence of random numbers.
  random->SetSeed(loginResponse.SessionRandomSeed());
  dataContext.SharedRandom = random;

  // Must come before GetGameConfigCollection below, so that the player and the world are built
  // over the merged configurations.
  configLoader->LoadFromGameServer(loginResponse.ConfigResponseDTO->ConfigDTOList,
                                   loginResponse.ConfigResponseDTO->ConfigVersion, loginResponse.Preference->Tag);

  std::shared_ptr<LiveEventCollection> liveEvents = liveEventConfigLoader->GetLiveEventCollection();
  const auto& liveEventDTO = loginResponse.LiveEventsDTO;
  // Any difference in version replaces the local events, not just a higher one: with 7 stored and
  // 5 sent, the server's set wins. Without live events in the answer the local collection stays in
  // use.
  if (liveEventDTO && liveEventDTO->Version != liveEventConfigLoader->GetVersion()) {
    auto updated = std::make_shared<LiveEventCollection>(liveEventDTO->Events);
    if (auto liveEventClient = GetActionClient<LiveEventActionClient>())
      liveEventClient->CurrentLiveEventRev = liveEventDTO->Version;
    liveEventConfigLoader->UpdateLocalLiveEvent(updated, liveEventDTO->Version);
    // The world built below must use the new collection, not the one fetched before the update.
    liveEvents = updated;
  }

  std::shared_ptr<GameConfigCollection> configs = configLoader->GetGameConfigCollection();
  auto playerData = std::make_shared<Kestrix::BaseGame::PlayerData>(configs);
  playerData->SetDataSaver(dataContext.PlayerDataSaver);
  playerData->SetDataObserver(dataContext.PlayerDataObserver);
  auto world = std::make_shared<GameWorld>(configs, playerData, liveEvents, loginResponse.Preference);
  // Loading follows the construction of the world, which was given this same player object. The
  // context receives the world after that, so a failed load never publishes a half-loaded one.
  playerData->LoadFromPlayerProfileDTO(*dataContext.ProfileId, loginResponse.PlayerProfileDTO);
  dataContext.GameWorld = world;
  // The server's data replaces the local copy: the local mirror follows at
  // once, or it would keep steps the server discarded until the next save.
  try {
    // A failed save is logged and the login goes on, because the data has just come from the
    // server and the world in memory is complete.
    playerData->Save();
  } catch (const std::exception& e) {
    ShareLog::Instance().Error(std::string("Login could not save the player data: ") + e.what());
  }

  int64_t end = actionWorker->StopwatchMilliseconds();
  char seconds[32];
  // %g keeps six significant digits and drops trailing zeros: 1500 ms prints as 1.5 and 1234567 ms
  // as 1234.57.
  std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(end - start) / 1000.0);
  ShareLog::Instance().Debug("Login callback end:" + std::to_string(end) + " , takes:" + seconds + " seconds");
}

// Logs the outcome and runs the game's callback for success and failure alike. The response is
// null when the code is not 0, and also when the result has another type, in which case the code
// stays 0.
void RemoteService::OnLogin(const NetActionCallbackContext& callbackContext, const LoginCallback& loginCallback) {
  const std::string message = callbackContext.DebugErrorMessage().value_or(std::string());
  std::shared_ptr<LoginResponseDTO> response;
  if (callbackContext.ErrorCode() != 0) {
    ShareLog::Instance().Error("Login met error " + std::to_string(callbackContext.ErrorCode()) + ":" + message);
  } else {
    response = std::dynamic_pointer_cast<LoginResponseDTO>(callbackContext.ActionResult());
    if (response) {
      ShareLog::Instance().Debug("Login as " + response->ProfileId.value_or(std::string()) + ":" +
                                 response->ProfileName.value_or(std::string()));
    } else {
      ShareLog::Instance().Error("Login Callback failed to read LoginResponse raise error:the result is not a LoginResponseDTO");
    }
  }
  if (!loginCallback) return;
  // An exception from the callback is logged and goes no further: the session is already set up
  // and is not undone because the game's handler failed.
  try {
    loginCallback(response, callbackContext.ActionContext(), callbackContext.ErrorCode(), message);
  } catch (const std::exception& e) {
    ShareLog::Instance().Error(std::string("Login Callback raise error:") + ExceptionUtil::FlattenException(e));
  } catch (...) {
    ShareLog::Instance().Error("Login Callback raise error:Unknown exception");
  }
}

// Unlike Login, this runs as an ordinary action through the worker.
void RemoteService::Logout(LogoutCallback logoutCallback) {
  ShareLog::Instance().Debug("Logout Start");
  actionWorker->RunAction(
      std::make_shared<LogoutRequest>(),
      [logoutCallback = std::move(logoutCallback)](const NetActionCallbackContext& context) {
        const std::string message = context.DebugErrorMessage().value_or(std::string());
        if (context.ErrorCode() != 0) {
          ShareLog::Instance().Error("Logout met error " + std::to_string(context.ErrorCode()) + ":" + message);
          // A failed logout ends here without running the callback, so the callback's code
          // argument is always 0.
          return;
        }
        if (logoutCallback) {
          try {
            logoutCallback(0, message);
          } catch (const std::exception& e) {
            ShareLog::Instance().Error(std::string("Logout Callback raise error:") + ExceptionUtil::FlattenException(e));
          } catch (...) {
            ShareLog::Instance().Error("Logout Callback raise error:Unknown exception");
          }
        }
        ShareLog::Instance().Debug("Logout Done");
      },
      nullptr, false, 0);
}

// Fills the same context as an online login, but from local data and without an HTTP request. It
// doesn't connect the feature clients itself, and an exception from the loader goes straight to
// the caller.
void RemoteService::LoginOffline(IRemoteServiceOfflinePlayerLoader& loader, const std::string& profileId,
                                 const std::string& profileName, std::shared_ptr<GameConfigCollection> configCollection,
                                 std::shared_ptr<LiveEventCollection> liveEvents,
                                 std::shared_ptr<PlayerPreferenceDTO> preference) {
  // With no server to ask, the device's UTC clock supplies the starting time.
  actionTime->SetServerTime(workerClock->UnixSeconds());
  dataContext.SessionId = std::string(EmptyGuid);
  dataContext.ProfileId = profileId;
  dataContext.ProfileName = profileName;
  // Offline nothing is replayed by the server, so the clock may seed it.
  dataContext.SharedRandom = std::make_shared<GLibcRandR>(0);
  auto playerData = std::make_shared<Kestrix::BaseGame::PlayerData>(configCollection);
  playerData->SetDataSaver(dataContext.PlayerDataSaver);
  playerData->SetDataObserver(dataContext.PlayerDataObserver);
  auto world = std::make_shared<GameWorld>(configCollection, playerData, liveEvents, preference);
  // The world was built over the current player object, so the loader has to fill that object in
  // place. The pointer is passed by reference, but a different one put there would not reach the
  // world.
  loader.LoadOfflinePlayerData(playerData, profileId, dataContext.SharedRandom, dataContext.Wake);
  dataContext.GameWorld = world;
}

// Holds one client per concrete class. A second one of the same class leaves the first in place:
// it returns false when ignoreExits is set and throws otherwise.
bool RemoteService::AddActionClient(std::shared_ptr<RemoteActionClient> client, bool ignoreExits) {
  if (!client) throw std::invalid_argument("AddActionClient: the client is null");
  const RemoteActionClient& runtime = *client;
  // typeid on the referenced object gives its runtime class, not RemoteActionClient, so different
  // subclasses get different keys. It is taken before the pointer is moved into the registry.
  std::type_index type(typeid(runtime));
  if (actionClients.Contains(type)) {
    if (ignoreExits) return false;
    throw std::invalid_argument("An item with the same key has already been added. Key: " + std::string(type.name()));
  }
  actionClients.Add(type, std::move(client));
  return true;
}

// The match is on the exact class: asking for a base class doesn't find a client registered under
// its subclass. An absent client throws rather than giving null.
std::shared_ptr<RemoteActionClient> RemoteService::GetActionClient(std::type_index clientType) const {
  const std::shared_ptr<RemoteActionClient>* found = actionClients.Find(clientType);
  if (!found) throw std::out_of_range("The given key was not present in the dictionary: " + std::string(clientType.name()));
  return *found;
}

// A client that throws ends the loop, so the ones after it miss this update.
void RemoteService::UpdateActionClients(int64_t now) {
  for (const auto& [type, client] : actionClients) client->Update(now);
}

// If one client throws, those before it stay connected and those after it are not reached.
void RemoteService::ConnectActionClients() {
  for (const auto& [type, client] : actionClients) client->Connect();
}

// Walks the registry in the same order as connecting, not in reverse.
void RemoteService::DisconnectActionClients(int64_t now) {
  for (const auto& [type, client] : actionClients) client->Disconnect(now);
}

void RemoteService::SendMessageCommand(const std::string& message, const std::any& body) {
  // With no receiver set, the message is dropped without a log entry.
  if (!sendMessageCommandDelegate) return;
  try {
    sendMessageCommandDelegate(message, body);
  } catch (...) {
    LogException(std::current_exception());
  }
}

// Writes to the local log before reporting, so the entry exists even if the report fails. The
// pointer must not be null, because MessageOf rethrows it.
void RemoteService::LogException(std::exception_ptr exception) {
  try {
    std::string message = MessageOf(exception);
    std::string details = FlattenException(exception);
    ShareLog::Instance().Error("RemoteService Exception " + message + "\n" + details);
    ReportException(message, details);
  } catch (...) {
    // Logging an error must never become one.
  }
}

std::string RemoteService::FlattenException(std::exception_ptr exception) {
  return ExceptionUtil::FlattenException(exception);
}

void RemoteService::ReportException(const std::string& message, const std::string& stackTrace) {
  if (!remoteReporter) return;
  try {
    remoteReporter->ReportRemoteServiceException(message, stackTrace);
  } catch (...) {
    // Goes to the log directly instead of through LogException, which would call the reporter
    // again and could repeat the same failure without end.
    ShareLog::Instance().Error("Failed to ReportException " + message + ":" + stackTrace + " because " +
                               MessageOf(std::current_exception()));
  }
}

bool RemoteService::LoginRequestSent() const { return actionWorker->LoginRequestSent(); }
// Lowers the flag that Login raises just before posting.
void RemoteService::ResetLoginRequestSent() { actionWorker->SetLoginRequestSent(false); }
bool RemoteService::IsRunningActionPreHandle() const { return actionWorker->IsRunningActionPreHandle(); }
bool RemoteService::IsRunningActionPostHandle() const { return actionWorker->IsRunningActionPostHandle(); }

}  // namespace Kestrix::ClientSDK
