/*
 * Builds the client SDK's remote service once a host is known, then passes actions, frame ticks
 * and state queries to it. CreateRemoteService must come before RunReplayAction, which throws
 * without a service, while the plain forwards do nothing or answer null or false. An action's
 * local part runs inside RunReplayAction, and the server's answer comes back through a callback
 * that finishes the returned task. Message commands go the other way, from the service out to the
 * event bus.
 */
#include "game/facade/RemoteManager.h"

#include <cmath>
#include <stdexcept>

#include "clientsdk/transport/EngineRemoteActionHttp.h"
#include "clientsdk/startup/EngineRemoteReporter.h"
#include "clientsdk/service/IRemoteServiceClock.h"
#include "clientsdk/clients/IapActionClientExtension.h"
#include "clientsdk/clients/KestrixShopActionClientExtension.h"
#include "clientsdk/clients/PlayerMessageActionClientExtension.h"
#include "clientsdk/clients/ReferralCodeActionClientExtension.h"
#include "clientsdk/worker/RemoteServiceActionLibraryBuilder.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "engine/time/Time.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/tracking/JsonWaveGenerator.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/base/ShareLog.h"
#include "foundation/tracking/WakeClient.h"
#include "foundation/util/events/EventCenter.h"
#include "foundation/util/helpers/LocalIShareLogDelegate.h"
#include "game/facade/FacadeServices.h"
#include "game/save/GameConfigLoader.h"
#include "game/save/LiveEventConfigureLoader.h"
#include "game/save/LocalPlayerDataObserver.h"
#include "game/save/LocalPlayerDataSaver.h"
#include "game/shell/SystemClockProvider.h"

namespace Lanternfall {

using namespace Kestrix::ClientSDK;
using Kestrix::BaseGame::Nullable;

namespace {

constexpr int32_t kReplayActionRetryTimes = 5;

// The worker's stopwatch and the feature clients' date follow the engine's
// clock, so a virtual clock drives the sending rhythm as it drives the frames.
class EngineWorkerClock final : public IRemoteServiceClock {
 public:
  // Whole milliseconds, rounded down: 1.2345 s gives 1234.
  int64_t MonotonicMilliseconds() override {
    return static_cast<int64_t>(std::floor(engine::Time::realtimeSinceStartup() * 1000.0));
  }
  int64_t UnixSeconds() override { return engine::Time::UnixSeconds(); }
};

}  // namespace

RemoteManager::RemoteManager() {
  Kestrix::BaseGame::ShareLog::Instance().Init(std::make_shared<Framework::Utils::LocalIShareLogDelegate>());
}

void RemoteManager::CreateRemoteService(const Nullable<std::string>& host) {
  CreateRemoteService(host, std::make_shared<EngineRemoteActionHttp>(), std::make_shared<EngineWorkerClock>());
}

void RemoteManager::CreateRemoteService(const Nullable<std::string>& host, std::shared_ptr<IRemoteActionHttp> actionHttp,
                                        std::shared_ptr<IRemoteServiceClock> workerClock) {
  // A caller that passes only a transport gets the engine's clock.
  if (!workerClock) workerClock = std::make_shared<EngineWorkerClock>();
  if (!host || host->empty()) throw std::invalid_argument(HostMissingMessage);
  auto settings = Kestrix::BaseGame::DeploymentSettings::Current();
  if (!settings) throw std::logic_error("CreateRemoteService needs the deployment settings installed");

  auto configLoader = std::make_shared<LnF::Game::GameConfigLoader>();
  // Created only when absent, so building a second remote service reuses the existing library.
  if (!Kestrix::BaseGame::SerializableDataLibrary::Instance())
    Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();

  auto wake = std::make_shared<Kestrix::BaseGame::WakeClient>();
  auto& makeGenerator = Data::FacadeServices::Current().sigmaWaveGenerator;
  // An unset factory and a factory that returns null both end with the JSON generator, so a
  // generator is registered in either case before wake is moved into the service.
  std::shared_ptr<Kestrix::BaseGame::IWaveGenerator> sigma = makeGenerator ? makeGenerator() : nullptr;
  if (!sigma) sigma = std::make_shared<Kestrix::BaseGame::JsonWaveGenerator>();
  wake->RegisterWaveGenerator(Kestrix::BaseGame::WakeClient::CategorySigma, std::move(sigma));

  // configLoader is copied here, not moved, because the same loader is kept in gameConfigLoader
  // below and shared with the service.
  auto service = std::make_shared<Kestrix::ClientSDK::RemoteService>(
      *host, GameNamespace, settings->RequestSalt(), settings->DeviceIdKey(), std::move(actionHttp),
      configLoader, std::make_shared<LnF::Game::LiveEventConfigureLoader>(), std::move(wake),
      std::make_shared<RemoteServiceActionLibraryBuilder>(), std::make_shared<LnF::Game::LocalPlayerDataSaver>(),
      std::make_shared<LnF::Game::LocalPlayerDataObserver>(), std::make_shared<SystemClockProvider>(), std::make_shared<EngineRemoteReporter>(),
      std::move(workerClock));
  // A static function, so the delegate holds no pointer to this manager.
  service->SetSendMessageCommandDelegate(&RemoteManager::SendMessageCommand);
  // The feature clients are added before the service is stored in remoteService, so whoever
  // reaches it through the manager finds them in place.
  ReferralCodeActionClientExtension::AddReferralCodeClient(*service);
  PlayerMessageActionClientExtension::AddPlayerMessageClient(*service);
  IapActionClientExtension::AddIapClient(*service);
  KestrixShopActionClientExtension::AddKestrixShopClient(*service);
  // With the worker's default of one resend, play would stop about 2 s into
  // an outage; the game rides one out for the two minutes of 5 resends.
  service->ActionWorker().SetReplayActionRetryParameter(kReplayActionRetryTimes);

  // The members are assigned last, so an exception in a step above leaves the previous host,
  // loader and service together and unchanged.
  hostUrl = *host;
  gameConfigLoader = std::move(configLoader);
  remoteService = std::move(service);
}

std::shared_ptr<RemoteManager::RemoteResponseTask> RemoteManager::RunReplayAction(
    std::shared_ptr<Kestrix::BaseGame::BaseAction> action, bool useDefaultErrorProcess) {
  bool taken = false;
  return RunReplayAction(std::move(action), useDefaultErrorProcess, taken);
}

std::shared_ptr<RemoteManager::RemoteResponseTask> RemoteManager::RunReplayAction(
    std::shared_ptr<Kestrix::BaseGame::BaseAction> action, bool useDefaultErrorProcess, bool& taken) {
  taken = false;
  if (!remoteService) throw std::logic_error("RunReplayAction before CreateRemoteService");
  auto task = std::make_shared<RemoteResponseTask>();
  // A shared box, because the callback has to be built before RunAction returns the pre-handler's
  // result. The callback reads the box when the answer arrives; an answer delivered before
  // RunAction returned would find it null.
  auto prehandleResult = std::make_shared<std::shared_ptr<Kestrix::BaseGame::SerializableDataBase>>();
  // The default handler is read when the answer arrives, so one set later still runs.
  engine::Handle<RemoteManager> self(this);
  // The callback owns the task and the box, so both outlive this call. It tests self before it
  // reads the handler from it.
  NetActionCallback callback = [task, prehandleResult, useDefaultErrorProcess,
                                self](const NetActionCallbackContext& context) {
    RemoteResponseData data;
    data.PrehandleResult = *prehandleResult;
    // The context is copied because the data can be read after the callback has returned. It must
    // be set before HasError is asked, which answers false while RemoteResult is null.
    data.RemoteResult = std::make_shared<const NetActionCallbackContext>(context);
    // Added before SetData finishes the task. Being added this late, it stands behind the handlers
    // the caller has added since the action was queued.
    if (data.HasError() && useDefaultErrorProcess && self && self->defaultErrorHandler)
      task->Event_FinishNotifier.Add(self->defaultErrorHandler);
    // A task that has already finished keeps its first data.
    if (!task->Finished()) task->SetData(std::move(data));
  };
  auto& worker = remoteService->ActionWorker();
  *prehandleResult = worker.RunAction(std::move(action), std::move(callback), nullptr, false, 0);
  // A stopped worker refuses before the pre-handler runs, and a failing
  // pre-handler stops it: either way the worker is stopped afterwards.
  taken = worker.Mode() != RemoteServiceActionWorker::WorkMode::Error;
  return task;
}

void RemoteManager::SendMessageCommand(const std::string& message, const std::any& body) {
  Vantorel::Events::EventCenter::Instance().Publish(nullptr, RemoteServiceEvent(message, body), true);
}

RemoteServiceDataContext* RemoteManager::DataContext() const {
  // Borrowed from the service: the pointer must not be kept across CreateRemoteService, which
  // replaces the service. The same holds for the two getters below.
  return remoteService ? &remoteService->DataContext() : nullptr;
}

RemoteActionTime* RemoteManager::ActionTime() const {
  return remoteService ? &remoteService->ActionTime() : nullptr;
}

RemoteServiceActionWorker* RemoteManager::ActionWorker() const {
  return remoteService ? &remoteService->ActionWorker() : nullptr;
}

bool RemoteManager::OfflineMode() const { return remoteService && remoteService->OfflineMode(); }

void RemoteManager::Reset() {
  // Only the service's own Reset runs; the manager keeps the service, the config loader, the host
  // and the default error handler.
  if (remoteService) remoteService->Reset();
}

bool RemoteManager::LoginRequestSent() const { return remoteService && remoteService->LoginRequestSent(); }

void RemoteManager::ResetLoginRequestSent() {
  if (remoteService) remoteService->ResetLoginRequestSent();
}

bool RemoteManager::IsRunningActionPreHandle() const {
  return remoteService && remoteService->IsRunningActionPreHandle();
}

bool RemoteManager::IsRunningActionPostHandle() const {
  return remoteService && remoteService->IsRunningActionPostHandle();
}

int64_t RemoteManager::FrameMilliseconds(float unscaledDeltaSeconds) {
  // The product is taken in float, as the frame time is, then truncated.
  const float milliseconds = unscaledDeltaSeconds * 1000.0f;
  // The fraction is dropped in each frame and not carried over: 0.0167 s gives 16, and 0.0009 s
  // gives 0.
  return static_cast<int64_t>(milliseconds);
}

void RemoteManager::Update() {
  // Unscaled time keeps the service's timing independent of the game's time scale.
  if (remoteService) remoteService->Update(FrameMilliseconds(engine::Time::unscaledDeltaTime()));
}

}  // namespace Lanternfall
