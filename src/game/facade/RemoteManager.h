#pragma once
// Owns the client SDK's remote service: creates it for the game server's
// address, ticks it once per frame, runs every replay action through it and
// turns its message commands into events on the event bus.
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "clientsdk/transport/IRemoteActionHttp.h"
#include "clientsdk/service/RemoteService.h"
#include "clientsdk/service/RemoteServiceEvent.h"
#include "foundation/actions/BaseAction.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/util/events/BaseEvent.h"
#include "foundation/util/singletons/Singleton.h"
#include "foundation/util/routines/WaitForTaskFinish.h"
#include "game/facade/RemoteResponseData.h"

namespace LnF::Game {
class GameConfigLoader;
}

namespace Lanternfall {

class RemoteManager : public Framework::Utils::Singleton<RemoteManager> {
 public:
  using RemoteResponseTask = Framework::Utils::WaitForTaskFinish<RemoteResponseData>;
  using TaskFinishHandler = RemoteResponseTask::TaskFinishHandler;

  // One message command of the remote service. Its base is the client SDK's
  // event, which the SDK's message dispatcher listens to.
  class RemoteServiceEvent : public Kestrix::ClientSDK::RemoteServiceEvent {
   public:
    VANTOREL_EVENT(RemoteServiceEvent, Kestrix::ClientSDK::RemoteServiceEvent)
    RemoteServiceEvent(std::string message, std::any body)
        : Kestrix::ClientSDK::RemoteServiceEvent(std::move(message), std::move(body)) {}
  };

  // The namespace prefix of the game's handler classes.
  static constexpr const char* GameNamespace = "LnF";
  static constexpr const char* HostMissingMessage = "CreateRemoteService failed because host is null";

  // Installs the engine log as the base library's log sink.
  RemoteManager();
  RemoteManager(const RemoteManager& other) = default;

  // Builds the remote service over the engine's HTTP transport, with the
  // salt and device-id key of the installed deployment settings, and gives
  // the ordered channel its budget of 5 resends. Throws
  // std::invalid_argument for an empty host, std::logic_error without
  // settings; nothing changes then.
  void CreateRemoteService(const Kestrix::BaseGame::Nullable<std::string>& host);
  // The same over the given transport.
  void CreateRemoteService(const Kestrix::BaseGame::Nullable<std::string>& host,
                           std::shared_ptr<Kestrix::ClientSDK::IRemoteActionHttp> actionHttp,
                           std::shared_ptr<Kestrix::ClientSDK::IRemoteServiceClock> workerClock = nullptr);

  // Runs the action's pre-handler on the local data at once and queues it for
  // the server. The awaitable finishes with the answer; with
  // useDefaultErrorProcess an error answer also runs DefaultErrorHandler,
  // after the handlers the caller added. Throws std::logic_error without a
  // service.
  std::shared_ptr<RemoteResponseTask> RunReplayAction(std::shared_ptr<Kestrix::BaseGame::BaseAction> action,
                                                      bool useDefaultErrorProcess);
  // The same; taken is false when the worker refused the action (it is
  // stopped) or the action's pre-handler failed: the local data did not take
  // the step and nothing is sent. The awaitable then ends later with the
  // worker's code for a dropped action.
  std::shared_ptr<RemoteResponseTask> RunReplayAction(std::shared_ptr<Kestrix::BaseGame::BaseAction> action,
                                                      bool useDefaultErrorProcess, bool& taken);

  // The service's receiver of message commands: a RemoteServiceEvent on the
  // event bus, to the handlers of its class and its base classes.
  static void SendMessageCommand(const std::string& message, const std::any& body);

  // Null before the first player load.
  const std::shared_ptr<Kestrix::ClientSDK::RemoteService>& RemoteService() const { return remoteService; }
  Kestrix::ClientSDK::RemoteServiceDataContext* DataContext() const;
  Kestrix::ClientSDK::RemoteActionTime* ActionTime() const;
  Kestrix::ClientSDK::RemoteServiceActionWorker* ActionWorker() const;
  const std::shared_ptr<LnF::Game::GameConfigLoader>& GameConfigLoader() const { return gameConfigLoader; }
  const std::string& HostUrl() const { return hostUrl; }
  const TaskFinishHandler& DefaultErrorHandler() const { return defaultErrorHandler; }
  void SetDefaultErrorHandler(TaskFinishHandler handler) { defaultErrorHandler = std::move(handler); }
  bool OfflineMode() const;

  // Forwarded to the service; nothing (false) without one.
  void Reset();
  bool LoginRequestSent() const;
  void ResetLoginRequestSent();
  bool IsRunningActionPreHandle() const;
  bool IsRunningActionPostHandle() const;

  // The frame's tick in whole milliseconds of unscaled time.
  static int64_t FrameMilliseconds(float unscaledDeltaSeconds);

 protected:
  void Update() override;

 private:
  std::shared_ptr<Kestrix::ClientSDK::RemoteService> remoteService;
  std::shared_ptr<LnF::Game::GameConfigLoader> gameConfigLoader;
  std::string hostUrl;
  TaskFinishHandler defaultErrorHandler;
};

}  // namespace Lanternfall
