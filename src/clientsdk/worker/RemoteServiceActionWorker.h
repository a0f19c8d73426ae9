#pragma once
// The action engine of the client SDK. Every action is run here: its local
// pre-handler changes the player data at once, then it is queued on its
// channel and sent in batches on the worker's tick; answers are drained,
// classified, retried in order or delivered to their callbacks.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "clientsdk/service/IRemoteServiceClock.h"
#include "clientsdk/worker/NetAction.h"
#include "clientsdk/worker/NetActionResponse.h"
#include "clientsdk/service/RemoteServiceDataContext.h"
#include "clientsdk/service/RemoteServiceSubSystem.h"
#include "foundation/actions/ActionChannel.h"

namespace Kestrix::ClientSDK {

class RemoteServiceActionRunner;

class RemoteServiceActionWorker : public RemoteServiceSubSystem {
 public:
  enum class WorkMode : int32_t { Start = 0, Running = 1, Error = 2 };

  class SendActionQueue {
   public:
    // Entry n-1 is the wait, in seconds, before the n-th resend of an ordered action.
    static constexpr std::array<int, 10> RETRY_TIME = {0, 12, 24, 36, 48, 60, 60, 60, 60, 60};

    explicit SendActionQueue(Kestrix::BaseGame::ActionChannel channel);

    void Reset();
    int64_t NextSequenceId() { return ++CurrentSequenceId; }
    void ResetSequenceId() { CurrentSequenceId = 0; }

    std::mutex Lock;
    std::deque<std::shared_ptr<NetAction>> NetActions;  // oldest at the head
    bool WaitSendActionFlag = false;                    // a batch is in flight
    int32_t ActionRetryTimes = 1;
    Kestrix::BaseGame::ActionChannel Channel;
    bool IsAsyncReplayChannel;
    std::string ChannelUrl;
    int64_t LastSendRequestTime = 0;  // stopwatch milliseconds
    std::unordered_set<int64_t> Sending;  // sequence ids in flight
    // The batch in flight, so that stopping or resetting can end its actions.
    std::vector<std::shared_ptr<NetAction>> SendingActions;
    int64_t CurrentSequenceId;
    int64_t StartSequenceId;
  };

  class RecvActionQueue {
   public:
    explicit RecvActionQueue(Kestrix::BaseGame::ActionChannel channel);
    void Reset() { RecvActions.clear(); }

    std::mutex Lock;
    std::deque<std::shared_ptr<NetActionResponse>> RecvActions;
    Kestrix::BaseGame::ActionChannel Channel;
    bool IsOrderChannel;
  };

  class SendQueueMaximumException : public std::runtime_error {
   public:
    SendQueueMaximumException(Kestrix::BaseGame::ActionChannel channel, size_t currentCount, size_t maximumCount);
  };

  using NetActionLogDelegate = std::function<void(const NetAction&)>;

  static constexpr int64_t fixedUpdateIntervalTime = 100;
  static constexpr size_t minSizeTriggerSend = 5;
  static constexpr int64_t minTimeTriggerSend = 2000;
  static constexpr size_t maxSizePerRequestSend = 50;
  static constexpr size_t maxSizeOfSendQueue = 500;
  // Code of an action ended without an answer: still waiting when the worker
  // was reset or stopped, or run while offline or stopped (RemoteServiceModeError).
  static constexpr int32_t DroppedActionErrorCode = 0x2000C;

  // A null clock is the machine's clock.
  RemoteServiceActionWorker(IRemoteServiceFacade& remoteService, bool fixedUpdateMode,
                            std::shared_ptr<IRemoteServiceClock> clock = nullptr);

  // --- called by the remote service
  // Acts once at least 100 ms have gathered; deltaTime in milliseconds.
  void FixedUpdate(int64_t deltaTime);
  // Ends everything still waiting, empties every queue; Mode Start.
  void Init();
  // Init, then Running. Sending stays paused until ConnectActionClients, which
  // follows a good login answer, so nothing goes out with the old session id.
  void Reset();
  void ConnectActionClients();
  void DisconnectActionClients();
  void ProcessNotification(int64_t flags);
  // Session, profile, random generator and world forgotten.
  void ResetDataContext();

  // --- called by everyone who runs actions
  // Runs the pre-handler and queues the action; returns the pre-handler's
  // result. The callback is called once, later, from the tick.
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> RunAction(
      std::shared_ptr<Kestrix::BaseGame::BaseAction> action, NetActionCallback callback = nullptr,
      std::shared_ptr<NetActionContext> context = nullptr, bool immediateSend = false, int32_t networkTimeOut = 0);
  // Takes 2 to 10; anything else is ignored.
  void SetReplayActionRetryParameter(int32_t retryTimes);
  bool IsRunningActionPreHandle() const { return runningPreHandleAction.load() != nullptr; }
  bool IsRunningActionPostHandle() const { return m_IsRunningActionPostHandle.load(); }

  // --- called by the runner
  // Both ignore a batch of another session generation than the current one.
  void AddReceiveQueue(Kestrix::BaseGame::ActionChannel channel, std::shared_ptr<NetActionResponse> response,
                       uint64_t sessionGeneration);
  void ResetWaitSendActionFlag(Kestrix::BaseGame::ActionChannel channel, uint64_t sessionGeneration);
  void ProcessNetActionResponse(NetActionResponse& response);
  void SetIsRunningActionPostHandle(bool value) { m_IsRunningActionPostHandle = value; }
  bool IsWaitingForPostHandlerResponse() const { return bIsWaitingForPostHandlerResponse.load(); }
  void SetIsWaitingForPostResponse(bool value) { bIsWaitingForPostHandlerResponse = value; }
  // Changes at every reset and stop; answers of older batches are dropped.
  uint64_t SessionGeneration() const { return sessionGeneration.load(); }

  // --- pass-through to the service's data context and clock
  Kestrix::BaseGame::Nullable<std::string> SessionId() const;
  void SetSessionId(Kestrix::BaseGame::Nullable<std::string> value);
  Kestrix::BaseGame::Nullable<std::string> ProfileId() const;
  void SetProfileId(Kestrix::BaseGame::Nullable<std::string> value);
  Kestrix::BaseGame::Nullable<std::string> ProfileName() const;
  void SetProfileName(Kestrix::BaseGame::Nullable<std::string> value);
  std::shared_ptr<Kestrix::BaseGame::IRandom> SharedRandom() const;
  void SetSharedRandom(std::shared_ptr<Kestrix::BaseGame::IRandom> value);
  std::shared_ptr<Kestrix::BaseGame::GameWorld> GameWorld() const;
  void SetGameWorld(std::shared_ptr<Kestrix::BaseGame::GameWorld> value);
  RemoteServiceDataContext& DataContext() const;
  RemoteServiceActionRunner& ActionRunner() const;
  bool OfflineMode() const;
  int64_t GetActionTime() const;
  std::string GetDispatchUrl(Kestrix::BaseGame::ActionChannel channel) const;
  std::shared_ptr<Kestrix::BaseGame::HandlerContext> CreateHandlerContext() const;

  WorkMode Mode() const { return m_Mode.load(); }
  bool FixedUpdateMode() const { return m_FixedUpdateMode; }
  int64_t StopwatchMilliseconds() const;
  // The device's UTC clock in whole seconds; the feature clients' timers count it.
  int64_t UnixSeconds() const { return clock->UnixSeconds(); }
  bool LoginRequestSent() const { return loginRequestSent; }
  void SetLoginRequestSent(bool value) { loginRequestSent = value; }

  SendActionQueue& GetSendActionQueue(Kestrix::BaseGame::ActionChannel channel) const;
  RecvActionQueue& GetRecvActionQueue(Kestrix::BaseGame::ActionChannel channel) const;

  const std::set<int32_t>& RetryableErrorCodes() const { return m_RetryableErrorCodes; }
  void SetRetryableErrorCodes(std::set<int32_t> codes) { m_RetryableErrorCodes = std::move(codes); }
  const std::set<int32_t>& IgnoredErrorCodes() const { return m_IgnoredErrorCodes; }
  void SetIgnoredErrorCodes(std::set<int32_t> codes) { m_IgnoredErrorCodes = std::move(codes); }
  const std::set<int32_t>& CriticalErrorCodes() const { return m_CriticalErrorCodes; }
  void SetCriticalErrorCodes(std::set<int32_t> codes) { m_CriticalErrorCodes = std::move(codes); }

  NetActionLogDelegate NetActionLog;
  // Swallows whatever the log callback throws.
  void LogNetAction(const NetAction& netAction) const;

 private:
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> RunPreHandleAction(Kestrix::BaseGame::BaseAction& action,
                                                                              Kestrix::BaseGame::HandlerContext& context);
  void SendAction(const std::shared_ptr<NetAction>& netAction, bool immediateSend);
  void SendActionImmediately(const std::shared_ptr<NetAction>& netAction);
  void ProcessSendQueue(SendActionQueue& queue);
  void ProcessRecvQueue(RecvActionQueue& queue);
  bool VerifyAndRemoveSendingQueue(Kestrix::BaseGame::ActionChannel channel, int64_t sequence);

  // Error mode: nothing more is sent or drained; whatever still waits ends.
  void EnterErrorMode();
  void RaiseClientDisconnectedOnce();
  // Takes every waiting action out of the queues to be ended on the next tick.
  void DropWaitingActions(const std::string& reason);
  void DropAction(const std::shared_ptr<NetAction>& netAction, const std::string& reason);
  void DeliverDroppedActions();

  std::shared_ptr<IRemoteServiceClock> clock;
  int64_t stopwatchStart;
  int64_t fixedUpdateTimeElapsed = 0;
  bool loginRequestSent = false;
  std::atomic<WorkMode> m_Mode{WorkMode::Start};
  bool m_FixedUpdateMode;
  bool awaitingLogin = true;
  bool clientDisconnectedRaised = false;
  std::atomic<uint64_t> sessionGeneration{0};

  std::map<Kestrix::BaseGame::ActionChannel, std::unique_ptr<SendActionQueue>> SendActionQueues;
  std::map<Kestrix::BaseGame::ActionChannel, std::unique_ptr<RecvActionQueue>> RecvActionQueues;

  std::atomic<const Kestrix::BaseGame::BaseAction*> runningPreHandleAction{nullptr};
  std::atomic<bool> m_IsRunningActionPostHandle{false};
  std::atomic<bool> bIsWaitingForPostHandlerResponse{false};

  std::set<int32_t> m_RetryableErrorCodes;
  std::set<int32_t> m_IgnoredErrorCodes;
  std::set<int32_t> m_CriticalErrorCodes;

  std::mutex droppedLock;
  std::deque<std::shared_ptr<NetActionResponse>> droppedActions;
};

}  // namespace Kestrix::ClientSDK
