/*
 * Settles which server address the game uses and keeps trying until it has one. Initialize makes a
 * Call that lasts through all retries, with a new Attempt for each try. DoInit passes the device
 * and build data to PendrixClient; CheckRedirect then keeps the host address or queries the
 * redirect server, whose answer OnCheckRedirectDone judges. A finished attempt comes to
 * OnAttemptFinished, which stores the address and completes the caller's task, or gives the error
 * handler a retry callback. The environment must be set first, or the attempt fails.
 */
#include "clientsdk/service/ClientService.h"

#include <exception>
#include <utility>

#include "clientsdk/startup/PendrixClient.h"
#include "clientsdk/startup/RedirectTargetRule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "engine/routine/MainThread.h"
#include "engine/routine/Waits.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "foundation/redirect/TargetServer.h"
#include "foundation/redirect/TargetServerResponseStatus.h"

using Kestrix::BaseGame::DevicePlatform;
using Kestrix::BaseGame::Redirection::TargetServer;
using Kestrix::BaseGame::Redirection::TargetServerResponseStatus;
using Kestrix::ClientSDK::IClientServiceEnvironment;
using Kestrix::ClientSDK::IErrorHandler;
using Kestrix::ClientSDK::PendrixClient;
using Kestrix::ClientSDK::RedirectClient;
using Kestrix::ClientSDK::RedirectionResult;
using Kestrix::ClientSDK::RedirectTargetRule;

namespace {

// These are shared by the whole process and not held by the component, so the environment and the
// error handler can be set before a service has woken.
engine::Handle<ClientService> g_instance;
std::shared_ptr<IClientServiceEnvironment> g_environment;
std::shared_ptr<IErrorHandler> g_errorHandler;

std::string PlatformName(DevicePlatform platform) {
  // An enum without a declaration is written as its number, so the value 2 becomes "2".
  const auto* declaration = Kestrix::BaseGame::SerializableDataDeclarations::FindEnum(typeid(DevicePlatform));
  int32_t value = static_cast<int32_t>(platform);
  return declaration ? declaration->ToText(value) : std::to_string(value);
}

}  // namespace

// One Initialize call: the caller's awaitable, which only a success finishes.
struct ClientService::Call {
  std::shared_ptr<Task> caller = std::make_shared<Task>();
};

void ClientService::SetEnvironment(std::shared_ptr<IClientServiceEnvironment> environment) {
  g_environment = std::move(environment);
}

void ClientService::SetErrorHandler(std::shared_ptr<IErrorHandler> errorHandler) {
  g_errorHandler = std::move(errorHandler);
}

ClientService* ClientService::instance() { return g_instance.Get(); }

// The first service to wake is kept across scene loads. A later one removes its whole game object,
// with whatever other components that carries.
void ClientService::Awake() {
  if (!g_instance) {
    g_instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    return;
  }
  gameObject()->SetActive(false);
  engine::Object::Destroy(gameObject());
}

std::shared_ptr<ClientService::Task> ClientService::Initialize() {
  auto call = std::make_shared<Call>();
  Try(call);
  return call->caller;
}

void ClientService::Try(const std::shared_ptr<Call>& call) {
  auto attempt = std::make_shared<Attempt>();
  // The observer is attached before the work starts, because DoInitialize can finish the attempt
  // before it returns. The cast relies on the observer being handed the attempt it was attached
  // to.
  attempt->OnFinish([call](Task& finished) { OnAttemptFinished(call, static_cast<const Attempt&>(finished)); });
  DoInitialize(attempt);
}

void ClientService::DoInitialize(std::shared_ptr<Attempt> task) {
  ClientService* service = instance();
  if (service == nullptr) {
    task->SetError("Don't have an instance");
    return;
  }
  // Once initialised, the service answers with the stored address and sends no further query.
  if (service->isInited) {
    task->SetData(service->gameServerAddress);
    return;
  }
  // The routine may already be over at this point; the test for a finished task then leaves its
  // result alone.
  engine::RoutineHandle routine = service->StartRoutine(service->DoInit(task));
  // An inactive host runs nothing; the lookup must still end.
  if (!routine.IsRunning() && !task->Finished()) task->SetError("ClientService cannot run its start-up routine");
}

engine::Routine ClientService::DoInit(std::shared_ptr<Attempt> task) {
  // The local copy keeps this environment alive and in use for the whole step, even if
  // SetEnvironment replaces the global one.
  std::shared_ptr<IClientServiceEnvironment> environment = g_environment;
  if (!environment) {
    task->SetError("ClientService has no environment");
    co_return;
  }
  engine::RoutineHandle check;
  try {
    std::string host = environment->HostUrl();
    std::string deviceId = environment->DeviceId();
    std::string platform = PlatformName(environment->DevicePlatform());
    std::string version = environment->GameMainVersion();
    std::string build = environment->GameBuildId();
    // The device id identifies the player's phone: it stays out of the log.
    engine::Log::Info("Device Id <device id>");
    engine::Log::Info("Device Platform " + platform);
    engine::Log::Info("GameMainVersion " + version);
    engine::Log::Info("GameBuildId " + build);

    PendrixClient::Init();
    // The host is the root URL for now; a successful redirect check sets it again.
    PendrixClient::SetRootUrl(host);
    PendrixClient::SetDevicePlatform(platform);
    PendrixClient::SetDeviceId(deviceId);
    PendrixClient::SetGameMainVersion(version);
    PendrixClient::SetGameBuildId(build);
    // This value stays when the game is offline or redirection is disabled, since only a redirect
    // answer brings another.
    PendrixClient::SetGamePatchId("");

    check = CheckRedirect(task, host);
  } catch (const std::exception& e) {
    // A lookup that breaks must still end, so that the player sees the alert and can retry.
    if (!task->Finished()) task->SetError(std::string("ClientService start-up failed: ") + e.what());
    co_return;
  }
  // CheckRedirect returns an empty handle when it has settled the attempt itself, and then there
  // is nothing to wait for.
  if (check.IsRunning()) co_await check;
}

engine::RoutineHandle ClientService::CheckRedirect(std::shared_ptr<Attempt> task, std::string gameServerAddress) {
  std::shared_ptr<IClientServiceEnvironment> environment = g_environment;
  // Offline play is tested first, so it needs no RedirectClient and takes the host address
  // unchanged.
  if (environment && environment->IsOffline()) {
    engine::Log::Info("Game is running offline");
    task->SetData(gameServerAddress);
    return {};
  }
  RedirectClient* redirectClient = RedirectClient::Instance();
  if (redirectClient == nullptr) {
    // Without the query the start-up cannot go on; a failure shows the alert and retries.
    task->SetError("Don't have a RedirectClient");
    return {};
  }
  if (redirectClient->enableRedirection) {
    // DoCheckRedirect takes the address by value, so the routine owns its text while it waits over
    // several frames.
    return StartRoutine(DoCheckRedirect(task, redirectClient, std::move(gameServerAddress)));
  }
  engine::Log::Info("CheckRedirect Skipped");
  task->SetData(gameServerAddress);
  return {};
}

engine::Routine ClientService::DoCheckRedirect(std::shared_ptr<Attempt> task, RedirectClient* redirectClient,
                                               std::string gameServerAddress) {
  engine::Log::Info("CheckRedirect Start");
  // The flag is shared with the callback, which could outlive this routine; a reference to a local
  // variable would then dangle.
  auto done = std::make_shared<bool>(false);
  engine::RoutineHandle query;
  try {
    TargetServer target;
    if (std::shared_ptr<IClientServiceEnvironment> environment = g_environment) {
      target.PlatformEnum = static_cast<int32_t>(environment->DevicePlatform());
      target.GameMainVersion = environment->GameMainVersion();
      target.GameBuildId = environment->GameBuildId();
      target.DevideId = environment->DeviceId();
    }
    // The path is simply appended, so the address is expected without a trailing slash: "h/" would
    // give "h//target_server2".
    redirectClient->serverUrl = gameServerAddress + "/target_server2";
    engine::Log::Info("CheckRedirect Url:" + redirectClient->serverUrl);
    query = redirectClient->CheckRedirect(target, [task, gameServerAddress, done](const RedirectionResult& result) {
      *done = true;
      OnCheckRedirectDone(task, result, gameServerAddress);
    });
  } catch (const std::exception& e) {
    // If the query answered before the exception, that result stands.
    if (!task->Finished()) task->SetError(std::string("CheckRedirect failed: ") + e.what());
    co_return;
  }
  while (!*done && query.IsRunning()) co_await engine::NextFrame{};
  // The query's routine ended without answering (it broke, or its client went away).
  if (!*done && !task->Finished()) task->SetError("CheckRedirect ended without an answer");
}

void ClientService::OnCheckRedirectDone(const std::shared_ptr<Attempt>& task, const RedirectionResult& result,
                                        const std::string& gameServerAddress) {
  engine::Log::Info("CheckRedirect Finish");
  // The error code comes before the status code: a failed query ends the attempt whatever status
  // it carries.
  if (result.ErrorCode != 0) {
    engine::Log::Info("Redirection Error:" + std::to_string(result.ErrorCode));
    engine::Log::Info(result.ErrorMessage);
    task->SetError(result.ErrorMessage);
    return;
  }
  if (result.StatusCode == TargetServerResponseStatus::RequireAppStoreUpgrade) {
    engine::Log::Info("Show GoAppStore");
    // The build is refused: the player is told to update, not that the network failed.
    task->alertCode = VersionErrorCode;
    // alertCode has to be set by now, because finishing the task leads to OnAttemptFinished, which
    // reads it.
    task->SetError("status code " + std::to_string(result.StatusCode) + "  Show GoAppStore");
    return;
  }
  // The host address remains the result unless the answer names another one that the rule accepts.
  // A refused address costs a warning, not the attempt.
  std::string address = gameServerAddress;
  // Ok with an empty URL means staying on the host. RequireRedirect counts as naming an address
  // even when the URL is empty, so that case goes through the rule as well.
  bool named = (result.StatusCode == TargetServerResponseStatus::Ok && !result.GameServerUrl.empty()) ||
               result.StatusCode == TargetServerResponseStatus::RequireRedirect;
  if (named) {
    // The answer decides where logins and player data go: plain http only on this machine.
    if (RedirectTargetRule::IsAccepted(result.GameServerUrl)) {
      address = result.GameServerUrl;
    } else {
      engine::Log::Warning("Redirect target refused, it is neither https nor a loopback http address: " +
                           result.GameServerUrl + "; keeping " + gameServerAddress);
    }
  }
  engine::Log::Info("Server Address: " + result.GameServerUrl);
  engine::Log::Info("Game Should Patch to:" + result.Extra().TargetPatchId);
  engine::Log::Info("Patch Url will be set to:" + result.Extra().PatchServerUrl);
  engine::Log::Info("Patch Fallback Url will be set to:" + result.Extra().FallbackPatchServerUrl);
  // PendrixClient is switched before the task finishes, so whoever waits for the address finds it
  // already in use there.
  PendrixClient::SetRootUrl(address);
  PendrixClient::SetGamePatchId(result.Extra().TargetPatchId);
  task->SetData(address);
}

void ClientService::OnAttemptFinished(const std::shared_ptr<Call>& call, const Attempt& attempt) {
  if (attempt.Error()) {
    // A retry makes a new attempt for the same call, so the caller's task outlives the failures.
    // Posting it with a delay, instead of calling Try directly, keeps a lookup that fails at once
    // from recursing.
    auto retry = [call] {
      bool posted = engine::MainThread::Post([call] { Try(call); }, RetryDelaySeconds);
      if (!posted) engine::Log::Error("ClientService cannot retry: no engine runs");
    };
    // With a handler the next attempt waits until the handler calls retry; without one the lookup
    // repeats by itself after each delay.
    if (std::shared_ptr<IErrorHandler> handler = g_errorHandler) {
      handler->ErrorHandle(attempt.alertCode, retry);
    } else {
      engine::Log::Error("ClientService has no error handler; retrying the lookup");
      retry();
    }
    return;
  }
  engine::Log::Info("waitter value " + attempt.Value());
  // If the service is gone by now, the caller still gets the address, but it is not remembered for
  // later calls.
  if (ClientService* service = instance()) {
    service->gameServerAddress = attempt.Value();
    service->isInited = true;
  }
  // A retry pressed twice may finish a second attempt; the caller's result stays the first.
  if (!call->caller->Finished()) call->caller->SetData(attempt.Value());
}
