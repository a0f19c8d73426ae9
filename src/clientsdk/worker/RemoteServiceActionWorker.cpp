/*
 * Runs game actions locally first and exchanges them with the server afterwards, over one send
 * queue and one receive queue per channel. RunAction calls the pre-handler and then queues the
 * action or sends it at once; FixedUpdate drains answers, cuts the next batches and ends dropped
 * actions through their callbacks. The runner carries the batches and hands answers back together
 * with a session generation, so a reset or stop makes older batches void. A fatal answer or a
 * failing pre-handler puts the worker in Error mode, which refuses new actions until Init or
 * Reset. Handlers, callbacks and runner calls run with no queue lock held, because they may come
 * back into the worker.
 */
#include "clientsdk/worker/RemoteServiceActionWorker.h"

#include <typeinfo>

#include "clientsdk/worker/RemoteServiceActionRunner.h"
#include "clientsdk/service/RemoteServiceConst.h"
#include "clientsdk/service/RemoteServiceMessageCommandConst.h"
#include "clientsdk/service/SystemRemoteServiceClock.h"
#include "foundation/actions/ActionLibrary.h"
#include "foundation/replay/ActorActionHandleClassDeclaration.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/errors/ClientActionProtocolExceptionCode.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/actions/PlayerNotificationFlags.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "foundation/errors/SessionServiceExceptionCode.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

namespace {

// The constructor counts from the first to the last of these by numeric value, so a channel
// outside this range gets no queue and the queue getters throw for it.
constexpr ActionChannel kFirstChannel = ActionChannel::PlayerAsyncReplay;
constexpr ActionChannel kLastChannel = ActionChannel::Friend;
// Spaces the sequence ids of the channels apart: a channel with numeric value 2 starts at
// 200000000000 and gives 200000000001 to its first action.
constexpr int64_t kChannelSequenceBase = 100000000000;

// These overloads turn the three enums into the plain int32_t of NetActionResponse::ErrorCode, so
// one set can mix codes from different families.
constexpr int32_t Code(ClientActionProtocolExceptionCode c) { return static_cast<int32_t>(c); }
constexpr int32_t Code(SessionServiceExceptionCode c) { return static_cast<int32_t>(c); }
constexpr int32_t Code(GameActionExceptionCode c) { return static_cast<int32_t>(c); }

bool HasFlag(int64_t flags, PlayerNotificationFlags flag) { return (flags & static_cast<int64_t>(flag)) != 0; }

// The cast looks at the dynamic type, so an action exception caught as std::exception still gives
// its own text.
std::string FullText(const std::exception& e) {
  if (auto* action = dynamic_cast<const BaseActionException*>(&e)) return action->ToString();
  return BaseActionException::DescribeException(e);
}

// typeid on a reference to a polymorphic object gives the derived type, so messages name the
// concrete action.
std::string TypeName(const BaseAction& action) { return detail::DemangledTypeName(typeid(action)); }

// Looks up by the concrete type of the action. Null when there is no library; RunAction rejects a
// null descriptor, while the later steps treat it as an action without special traits.
std::shared_ptr<const ActionAttribute> DescriptorOf(const BaseAction& action) {
  auto library = ActionLibrary::Instance();
  return library ? library->GetActionAttributeByType(std::type_index(typeid(action))) : nullptr;
}

}  // namespace

// The replay channel counts from 0, so its first action gets id 1; the others start at their own
// multiple of kChannelSequenceBase.
RemoteServiceActionWorker::SendActionQueue::SendActionQueue(ActionChannel channel)
    : Channel(channel),
      IsAsyncReplayChannel(channel == ActionChannel::PlayerAsyncReplay),
      ChannelUrl(RemoteServiceConst::CommonActionUrl),
      StartSequenceId(channel == ActionChannel::PlayerAsyncReplay
                          ? 0
                          : static_cast<int64_t>(channel) * kChannelSequenceBase) {
  // Assigned in the body because CurrentSequenceId is declared before StartSequenceId: an
  // initializer would read the start value before it is set.
  CurrentSequenceId = StartSequenceId;
}

// The caller holds Lock. Ids start over, which suits a new session, while ActionRetryTimes is kept
// so a configured retry count survives a reset.
void RemoteServiceActionWorker::SendActionQueue::Reset() {
  NetActions.clear();
  Sending.clear();
  SendingActions.clear();
  WaitSendActionFlag = false;
  LastSendRequestTime = 0;
  CurrentSequenceId = StartSequenceId;
}

// IsOrderChannel selects the strict rules in ProcessRecvQueue: answers are held behind a failed
// one, and an error that is neither retried nor ignored stops the worker.
RemoteServiceActionWorker::RecvActionQueue::RecvActionQueue(ActionChannel channel)
    : Channel(channel), IsOrderChannel(channel == ActionChannel::PlayerAsyncReplay) {}

RemoteServiceActionWorker::SendQueueMaximumException::SendQueueMaximumException(ActionChannel channel,
                                                                                size_t currentCount,
                                                                                size_t maximumCount)
    : std::runtime_error("send queue[" + EnumToString(channel) + "] current size: " + std::to_string(currentCount) +
                         " already reached maximum count: " + std::to_string(maximumCount)) {}

RemoteServiceActionWorker::RemoteServiceActionWorker(IRemoteServiceFacade& remoteService, bool fixedUpdateMode,
                                                     std::shared_ptr<IRemoteServiceClock> clock)
    : RemoteServiceSubSystem(remoteService),
      clock(clock ? std::move(clock) : std::make_shared<SystemRemoteServiceClock>()),
      m_FixedUpdateMode(fixedUpdateMode) {
  // The bare name clock is the constructor parameter here, which is null or already moved from;
  // this-> reaches the member.
  stopwatchStart = this->clock->MonotonicMilliseconds();
  // The queues hold a mutex and can't be moved, hence the unique_ptr. Both maps are filled here
  // and not changed later, so the getters can search them without a lock and hand out lasting
  // references.
  for (auto c = static_cast<int32_t>(kFirstChannel); c <= static_cast<int32_t>(kLastChannel); ++c) {
    auto channel = static_cast<ActionChannel>(c);
    SendActionQueues.emplace(channel, std::make_unique<SendActionQueue>(channel));
  }
  for (auto c = static_cast<int32_t>(kFirstChannel); c <= static_cast<int32_t>(kLastChannel); ++c) {
    auto channel = static_cast<ActionChannel>(c);
    RecvActionQueues.emplace(channel, std::make_unique<RecvActionQueue>(channel));
  }
  // These codes lead to a resend on the order channel alone; on other channels the answer goes to
  // its callback with the code.
  m_RetryableErrorCodes = {Code(ClientActionProtocolExceptionCode::HTTPConnectionFailed),
                           Code(ClientActionProtocolExceptionCode::HTTPReponseCorrupt),
                           Code(ClientActionProtocolExceptionCode::ProtocolCorrupt),
                           Code(ClientActionProtocolExceptionCode::ProtocolError),
                           Code(ClientActionProtocolExceptionCode::ProtocolDataCorrupt),
                           Code(ClientActionProtocolExceptionCode::ProtocolActionMismatch1),
                           Code(SessionServiceExceptionCode::ForwardCallError),
                           Code(SessionServiceExceptionCode::ForwardServerError),
                           Code(SessionServiceExceptionCode::ForwardNetworkError),
                           Code(SessionServiceExceptionCode::PreviousReplayActionError)};
  // On the order channel an ignored code doesn't stop the worker, except when it answers a logout
  // action.
  m_IgnoredErrorCodes = {Code(SessionServiceExceptionCode::SequenceDuplicated)};
  // These stop the worker on whichever channel they arrive.
  m_CriticalErrorCodes = {Code(SessionServiceExceptionCode::SessionNotOpen),
                          Code(SessionServiceExceptionCode::SessionExpired),
                          Code(GameActionExceptionCode::GameConfigMismatched)};
  // Must come after the queues exist, since Init walks them to drop waiting actions.
  Init();
}

// Milliseconds since construction. Being monotonic, the send and retry waits are not disturbed
// when the device's wall clock is changed.
int64_t RemoteServiceActionWorker::StopwatchMilliseconds() const {
  return clock->MonotonicMilliseconds() - stopwatchStart;
}

// Returns a mutable queue from a const method; the caller takes the queue's Lock before touching
// its contents.
RemoteServiceActionWorker::SendActionQueue& RemoteServiceActionWorker::GetSendActionQueue(ActionChannel channel) const {
  auto it = SendActionQueues.find(channel);
  if (it == SendActionQueues.end())
    throw std::out_of_range("no send queue for channel " + std::to_string(static_cast<int32_t>(channel)));
  return *it->second;
}

RemoteServiceActionWorker::RecvActionQueue& RemoteServiceActionWorker::GetRecvActionQueue(ActionChannel channel) const {
  auto it = RecvActionQueues.find(channel);
  if (it == RecvActionQueues.end())
    throw std::out_of_range("no receive queue for channel " + std::to_string(static_cast<int32_t>(channel)));
  return *it->second;
}

// ---------------------------------------------------------------- lifecycle

void RemoteServiceActionWorker::Init() {
  // Init also ends a stopped state: the mode leaves Error and the once-only disconnect message is
  // armed again.
  DisconnectActionClients();
  // Answers of batches still in flight belong to the old session from now on.
  ++sessionGeneration;
  // Comes after the generation is raised, so an answer arriving during the clean-up is either
  // cleared with its queue or refused by AddReceiveQueue.
  DropWaitingActions("Action dropped: the remote service was reset");
  bIsWaitingForPostHandlerResponse = false;
  // Holds back the queued batches in FixedUpdate. Immediate sends don't look at this flag, so an
  // action can still go out before ConnectActionClients.
  awaitingLogin = true;
  clientDisconnectedRaised = false;
  // In Start mode RunAction still accepts actions and the tick still ends dropped ones, but the
  // channel queues are neither drained nor sent.
  m_Mode = WorkMode::Start;
}

void RemoteServiceActionWorker::Reset() {
  Init();
  m_Mode = WorkMode::Running;
}

void RemoteServiceActionWorker::ConnectActionClients() {
  ShareLog::Instance().Debug("Connect Action Clients");
  // A good login answer: the session id is the new one now.
  awaitingLogin = false;
  Facade().ConnectActionClients();
}

void RemoteServiceActionWorker::DisconnectActionClients() {
  ShareLog::Instance().Debug("Disconnect Action Clients");
  Facade().DisconnectActionClients(clock->UnixSeconds());
}

// Wake is not cleared, so handler contexts made after a logout still receive it.
void RemoteServiceActionWorker::ResetDataContext() {
  RemoteServiceDataContext& context = DataContext();
  context.SessionId.reset();
  context.ProfileId.reset();
  context.ProfileName.reset();
  context.SharedRandom.reset();
  context.GameWorld.reset();
}

void RemoteServiceActionWorker::SetReplayActionRetryParameter(int32_t retryTimes) {
  // The default of 1 can't be set again through here. The upper bound matches the ten entries of
  // RETRY_TIME. With 3, an action may be resent three times, after waits of 0, 12 and 24 seconds,
  // before its next retryable error becomes fatal.
  if (retryTimes < 2 || retryTimes > 10) return;
  SendActionQueue& queue = GetSendActionQueue(ActionChannel::PlayerAsyncReplay);
  std::lock_guard<std::mutex> guard(queue.Lock);
  queue.ActionRetryTimes = retryTimes;
}

// ---------------------------------------------------------------- running actions

std::shared_ptr<SerializableDataBase> RemoteServiceActionWorker::RunAction(std::shared_ptr<BaseAction> action,
                                                                           NetActionCallback callback,
                                                                           std::shared_ptr<NetActionContext> context,
                                                                           bool immediateSend, int32_t networkTimeOut) {
  if (!action) throw std::invalid_argument("RunAction needs an action");
  std::shared_ptr<const ActionAttribute> attribute = DescriptorOf(*action);
  // Without a descriptor the action has no channel to travel on.
  if (!attribute) throw std::invalid_argument("Action:" + TypeName(*action) + " is not a registered action");
  if (attribute->HasPostHandler) bIsWaitingForPostHandlerResponse = true;
  // An immediate send would take a later sequence id than the actions still queued and yet leave
  // before them, breaking the channel's order.
  if (immediateSend && attribute->Channel == ActionChannel::PlayerAsyncReplay && m_FixedUpdateMode)
    throw std::logic_error("Action:" + TypeName(*action) + " is in order channel , can't be sent immediately");

  auto netAction = std::make_shared<NetAction>(action);
  netAction->ActionContext = std::move(context);
  netAction->ActionCallback = std::move(callback);
  netAction->NetWaitTimeOut = networkTimeOut;
  netAction->ActionChannel = attribute->Channel;

  // Stopped: refuse before the pre-handler touches the player data.
  if (Mode() == WorkMode::Error) {
    RaiseClientDisconnectedOnce();
    DropAction(netAction, "Action refused: the remote service is stopped");
    return nullptr;
  }

  // Without fixed update mode each action is sent immediately, whatever the caller asked for, and
  // NetActions stays unused.
  bool sendNow = immediateSend || !m_FixedUpdateMode;
  // The limit concerns actions that will enter NetActions, so offline and immediate actions skip
  // it. The 500 counts waiting actions, not the batch in flight: with 500 waiting, the next call
  // throws.
  if (!OfflineMode() && !sendNow) {
    SendActionQueue& queue = GetSendActionQueue(attribute->Channel);
    std::lock_guard<std::mutex> guard(queue.Lock);
    // Checked before the pre-handler, so a refused action changes nothing.
    if (queue.NetActions.size() >= maxSizeOfSendQueue)
      throw SendQueueMaximumException(attribute->Channel, queue.NetActions.size(), maxSizeOfSendQueue);
  }

  netAction->HandlerContext = CreateHandlerContext();
  std::shared_ptr<SerializableDataBase> result = RunPreHandleAction(*action, *netAction->HandlerContext);

  // Checked again because a pre-handler that throws has switched the worker to Error mode; the
  // action must then not be sent.
  if (Mode() == WorkMode::Error) {
    RaiseClientDisconnectedOnce();
    DropAction(netAction, "Action refused: the remote service is stopped");
    return result;
  }
  // The pre-handler's local changes stay in place when offline; the callback gets
  // DroppedActionErrorCode on a later tick.
  if (OfflineMode()) {
    DropAction(netAction, "Action not sent: the remote service is offline");
    return result;
  }
  SendAction(netAction, sendNow);
  return result;
}

// Exceptions from the handler don't reach the caller: they are logged, reported as a
// PreHandleError message and turned into Error mode with a null result. A nested call is the
// exception to this and throws logic_error.
std::shared_ptr<SerializableDataBase> RemoteServiceActionWorker::RunPreHandleAction(BaseAction& action,
                                                                                    HandlerContext& context) {
  std::shared_ptr<const ActionAttribute> attribute = DescriptorOf(action);
  // Returns before the re-entry check and the Wake calls, so an action without a pre-handler can
  // be run from inside another action's pre-handler.
  if (attribute && !attribute->HasPreHandler) return nullptr;
  if (const BaseAction* pushed = runningPreHandleAction.load())
    throw std::logic_error("PreHandle Re-enter detected! New Action is " + TypeName(action) +
                           " , Pushed Action is " + TypeName(*pushed));
  if (context.Wake()) context.Wake()->Purge();

  std::shared_ptr<SerializableDataBase> result;
  // IsRunningActionPreHandle reads this pointer. It refers to the caller's action and must be
  // cleared before that action can go away.
  runningPreHandleAction.exchange(&action);
  try {
    result = ActionRunner().RunPreHandleAction(action, context);
  } catch (const std::exception& e) {
    std::string text = FullText(e);
    ShareLog::Instance().Error("RunPreHandleAction failed with error:" + text);
    SendMessageCommand(RemoteServiceMessageCommandConst::PreHandleError, text);
    EnterErrorMode();
    result = nullptr;
  } catch (...) {
    std::string text = "Unknown exception";
    ShareLog::Instance().Error("RunPreHandleAction failed with error:" + text);
    SendMessageCommand(RemoteServiceMessageCommandConst::PreHandleError, text);
    EnterErrorMode();
    result = nullptr;
  }
  // Reached after a failure too, since both catch blocks swallow the exception; otherwise later
  // pre-handlers would be rejected as re-entry.
  runningPreHandleAction.exchange(nullptr);
  if (context.Wake()) context.Wake()->Conjure();
  return result;
}

// Takes the profile, world, random generator and action time as they are at this moment. The same
// context is later given to the post-handler, which therefore sees the values from when the action
// was run. Without a profile id the context gets an empty string.
std::shared_ptr<HandlerContext> RemoteServiceActionWorker::CreateHandlerContext() const {
  RemoteServiceDataContext& data = DataContext();
  auto context = std::make_shared<HandlerContext>(data.ProfileId.value_or(std::string()), data.GameWorld,
                                                  GetActionTime(), data.SharedRandom, data.Wake);
  context->SharedHandlerContext.emplace();
  return context;
}

void RemoteServiceActionWorker::SendAction(const std::shared_ptr<NetAction>& netAction, bool immediateSend) {
  // Traffic on the two player channels pushes the heartbeat back, counted from now.
  if (netAction->ActionChannel == ActionChannel::PlayerAsyncReplay || netAction->ActionChannel == ActionChannel::Player)
    Facade().PostponeHeartBeat(clock->UnixSeconds());
  if (immediateSend) {
    SendActionImmediately(netAction);
    return;
  }
  SendActionQueue& queue = GetSendActionQueue(netAction->ActionChannel);
  std::lock_guard<std::mutex> guard(queue.Lock);
  // Taking the id and appending happen under one lock, so the order in the queue matches the order
  // of the ids even when several threads run actions.
  netAction->Sequence = queue.NextSequenceId();
  queue.NetActions.push_back(netAction);
}

// Uses the queue only as the source of the id. The action enters neither NetActions, Sending nor
// SendingActions, so DropWaitingActions doesn't find it there.
void RemoteServiceActionWorker::SendActionImmediately(const std::shared_ptr<NetAction>& netAction) {
  SendActionQueue& queue = GetSendActionQueue(netAction->ActionChannel);
  {
    std::lock_guard<std::mutex> guard(queue.Lock);
    netAction->Sequence = queue.NextSequenceId();
  }
  ActionRunner().RunNetSendBatchActionHandle(netAction->ActionChannel, SessionId(),
                                             GetDispatchUrl(netAction->ActionChannel), {netAction}, false,
                                             SessionGeneration());
}

// ---------------------------------------------------------------- the tick

void RemoteServiceActionWorker::FixedUpdate(int64_t deltaTime) {
  fixedUpdateTimeElapsed += deltaTime;
  if (fixedUpdateTimeElapsed < fixedUpdateIntervalTime) return;
  // The surplus is discarded rather than carried over: calls with 60 and 70 add up to 130, run one
  // tick and start again from 0.
  fixedUpdateTimeElapsed = 0;

  // Answers are drained before sending, so that actions to be resent are back at the head of their
  // queue before the next batch is cut.
  if (Mode() == WorkMode::Running) {
    // A fatal answer on one channel stops the rest of the tick as well.
    for (auto& [channel, queue] : RecvActionQueues) {
      if (Mode() != WorkMode::Running) break;
      ProcessRecvQueue(*queue);
    }
    if (!awaitingLogin) {
      for (auto& [channel, queue] : SendActionQueues) {
        if (Mode() != WorkMode::Running) break;
        ProcessSendQueue(*queue);
      }
    }
  }
  // Runs in every mode, because actions refused in Error mode or dropped by a reset still have
  // callbacks to end.
  DeliverDroppedActions();
  Facade().UpdateActionClients(clock->UnixSeconds());
}

// Sends at most one batch per channel at a time. The replay channel gathers actions first; the
// other channels send as soon as something waits and nothing is in flight.
void RemoteServiceActionWorker::ProcessSendQueue(SendActionQueue& queue) {
  std::vector<std::shared_ptr<NetAction>> batch;
  {
    std::lock_guard<std::mutex> guard(queue.Lock);
    if (queue.WaitSendActionFlag || queue.NetActions.empty()) return;
    int64_t now = StopwatchMilliseconds();
    // Counted from the last send, not from its answer. After a reset LastSendRequestTime is 0, so
    // elapsed is then the age of the worker and the first batch usually needn't wait.
    int64_t elapsed = now - queue.LastSendRequestTime;
    if (queue.IsAsyncReplayChannel) {
      int32_t retries = queue.NetActions.front()->RetryCounter;
      if (retries >= 1) {
        // Retry n uses entry n-1, with the last entry for higher counts: a head action on its
        // third retry uses slot 2 and waits 24000 ms since the last send. The head alone decides
        // for the whole queue, so nothing overtakes it.
        size_t slot = std::min<size_t>(static_cast<size_t>(retries), SendActionQueue::RETRY_TIME.size()) - 1;
        if (elapsed < static_cast<int64_t>(SendActionQueue::RETRY_TIME[slot]) * 1000) return;
        ShareLog::Instance().Debug("Finish to wait retry action, wait " + std::to_string(elapsed) + ", retry times " +
                                   std::to_string(retries));
      }
      // Three actions wait until 2000 ms have passed since the last send; five go out on the next
      // tick. This also holds for a first retry, whose own wait is 0.
      if (elapsed < minTimeTriggerSend && queue.NetActions.size() < minSizeTriggerSend) return;
    }
    // With 120 actions waiting, 50 leave now and 70 stay for later batches, each held until the
    // flag of the one before is cleared.
    while (batch.size() < maxSizePerRequestSend && !queue.NetActions.empty()) {
      std::shared_ptr<NetAction> action = queue.NetActions.front();
      queue.NetActions.pop_front();
      // VerifyAndRemoveSendingQueue later matches answers against these ids; 0 is not recorded
      // because it passes that check unconditionally.
      if (action->Sequence != 0) queue.Sending.insert(action->Sequence);
      batch.push_back(std::move(action));
    }
    // Set under the lock and before the runner is called. Set afterwards, it could overwrite a
    // clear by an answer that came back quickly and block the channel.
    queue.WaitSendActionFlag = true;
    queue.LastSendRequestTime = now;
    // A copy, because the batch itself is moved into the runner while DropWaitingActions may still
    // need its actions.
    queue.SendingActions = batch;
  }
  ActionRunner().RunNetSendBatchActionHandle(queue.Channel, SessionId(), queue.ChannelUrl, std::move(batch), true,
                                             SessionGeneration());
}

// True means the answer is still expected. Erasing the id makes a second answer with the same
// sequence fail the check; a resend enters the id again in ProcessSendQueue.
bool RemoteServiceActionWorker::VerifyAndRemoveSendingQueue(ActionChannel channel, int64_t sequence) {
  SendActionQueue& queue = GetSendActionQueue(channel);
  std::lock_guard<std::mutex> guard(queue.Lock);
  if (sequence == 0) return true;
  return queue.Sending.erase(sequence) != 0;
}

// Sorts answers under the lock into deliveries and retries, then acts on them after releasing it,
// since callbacks may run new actions and stopping locks the same queues.
void RemoteServiceActionWorker::ProcessRecvQueue(RecvActionQueue& queue) {
  std::vector<std::shared_ptr<NetActionResponse>> deliveries;
  std::vector<std::shared_ptr<NetActionResponse>> retries;
  bool retrying = false;
  int32_t fatalCode = 0;
  int32_t retryTimes = 1;
  {
    SendActionQueue& sendQueue = GetSendActionQueue(queue.Channel);
    std::lock_guard<std::mutex> guard(sendQueue.Lock);
    // Copied up front, so the retry limit stays the same for the whole drain.
    retryTimes = sendQueue.ActionRetryTimes;
  }
  {
    // Receive lock first, a send queue's lock inside it (the sequence check).
    std::lock_guard<std::mutex> guard(queue.Lock);
    while (!queue.RecvActions.empty()) {
      std::shared_ptr<NetActionResponse> response = queue.RecvActions.front();
      queue.RecvActions.pop_front();
      const NetAction& sent = *response->SendAction;
      // Late (from before a reset) or duplicate: not ours any more.
      if (!VerifyAndRemoveSendingQueue(sent.ActionChannel, response->Sequence)) continue;

      std::shared_ptr<const ActionAttribute> attribute = DescriptorOf(*response->Action);
      bool isLogout = attribute && attribute->IsLogoutAction;
      int32_t code = response->ErrorCode;
      if (code == 0) {
        fatalCode = 0;
      } else {
        // Set anew for each answer, and the loop ends as soon as it is nonzero, so after the loop
        // it belongs to the last answer taken.
        fatalCode = m_CriticalErrorCodes.count(code) ? code : 0;
        if (queue.IsOrderChannel) {
          // RetryCounter counts resends already made. With a limit of 1, the first failure (0 < 1)
          // is retried and the second (1 < 1 is false) becomes fatal below. A logout is not
          // retried.
          if (!isLogout && m_RetryableErrorCodes.count(code) && sent.RetryCounter < retryTimes) {
            retrying = true;
            retries.push_back(response);
            if (fatalCode != 0) break;
            continue;
          }
          // On the order channel an error that is neither retried nor ignored is fatal, because
          // later actions build on this one. A logout error is fatal even with an ignored code.
          if (isLogout || !m_IgnoredErrorCodes.count(code)) fatalCode = code;
        }
        // A resend of an action the server already applied: it did succeed.
        if (code == Code(SessionServiceExceptionCode::SequenceDuplicated) && sent.RetryCounter > 0 && fatalCode == 0) {
          response->ErrorCode = 0;
          response->ErrorMessage = std::string();
        }
      }
      (retrying ? retries : deliveries).push_back(response);
      // Answers still in the queue are not examined; EnterErrorMode ends their actions with
      // DroppedActionErrorCode.
      if (fatalCode != 0) break;
    }
  }

  if (fatalCode != 0) {
    const char* message = RemoteServiceMessageCommandConst::ClientDisconnected;
    if (fatalCode == Code(SessionServiceExceptionCode::SessionNotOpen) ||
        fatalCode == Code(SessionServiceExceptionCode::SessionExpired))
      message = RemoteServiceMessageCommandConst::SessionExpired;
    else if (fatalCode == Code(GameActionExceptionCode::GameConfigMismatched))
      message = RemoteServiceMessageCommandConst::GameConfigMismatched;
    // Sent before the mode changes, so listeners run while Mode is still Running.
    SendMessageCommand(message, fatalCode);
    EnterErrorMode();
    // EnterErrorMode has just cleared this flag. Setting it here keeps a later refused action from
    // repeating the message; after the other two messages, the first refusal still raises
    // ClientDisconnected.
    if (message == RemoteServiceMessageCommandConst::ClientDisconnected) clientDisconnectedRaised = true;
    // Held answers are delivered with their codes instead of being resent.
    deliveries.insert(deliveries.end(), retries.begin(), retries.end());
    retries.clear();
  }

  // After a fatal code the callbacks already see Error mode, so an action they run is refused.
  for (const auto& response : deliveries) ProcessNetActionResponse(*response);

  if (!retries.empty()) {
    SendActionQueue& sendQueue = GetSendActionQueue(queue.Channel);
    std::lock_guard<std::mutex> guard(sendQueue.Lock);
    // Back to the head in the order they were first sent, ids kept.
    for (auto it = retries.rbegin(); it != retries.rend(); ++it) {
      (*it)->SendAction->RetryCounter += 1;
      // Walking backwards while pushing to the front restores the order: for 6 and 7, first 7 and
      // then 6 is pushed, leaving 6 at the head. The counter also rises for actions that were
      // merely held behind the failed one.
      sendQueue.NetActions.push_front((*it)->SendAction);
    }
  }
}

void RemoteServiceActionWorker::AddReceiveQueue(ActionChannel channel, std::shared_ptr<NetActionResponse> response,
                                                uint64_t generation) {
  RecvActionQueue& queue = GetRecvActionQueue(channel);
  std::lock_guard<std::mutex> guard(queue.Lock);
  // Compared while holding the lock. A reset raises the generation before it locks and clears this
  // queue, so an answer that passes here just before is cleared with it, and a later one fails the
  // test.
  if (generation != sessionGeneration.load()) {
    ShareLog::Instance().Debug("Drop answer of an earlier session, sequence " + std::to_string(response->Sequence));
    return;
  }
  queue.RecvActions.push_back(std::move(response));
}

void RemoteServiceActionWorker::ResetWaitSendActionFlag(ActionChannel channel, uint64_t generation) {
  SendActionQueue& queue = GetSendActionQueue(channel);
  std::lock_guard<std::mutex> guard(queue.Lock);
  // The flag of an earlier session's batch was cleared by the reset; the
  // channel may have a batch of the new session in flight.
  if (generation != sessionGeneration.load()) return;
  // Opens the channel for the next batch. The actions are no longer kept for dropping from here
  // on; their answers travel through the receive queue.
  queue.WaitSendActionFlag = false;
  queue.SendingActions.clear();
}

// ---------------------------------------------------------------- delivery

void RemoteServiceActionWorker::ProcessNetActionResponse(NetActionResponse& response) {
  // The callback must be reached whatever a feature client or post-handler does.
  try {
    std::shared_ptr<const ActionAttribute> attribute = DescriptorOf(*response.Action);
    // Done before the post-handler and callback, so both find the session and profile already
    // cleared. The error code is not looked at.
    if (attribute && attribute->IsLogoutAction) ResetDataContext();
    ProcessNotification(response.NotificationFlags);
    // Runs for failed answers too, as the condition doesn't test ErrorCode. An exception in the
    // notification step skips it, but not the callback.
    if (attribute && attribute->HasPostHandler && response.HandlerContext)
      ActionRunner().RunPostHandleAction(*response.Action, *response.HandlerContext, response.ServerResponseResult);
  } catch (...) {
    Facade().LogException(std::current_exception());
  }
  if (!response.ActionCallback) return;
  try {
    NetActionCallbackContext context(response.Action, response.ServerResponseResult, response.ActionContext,
                                     response.ErrorCode, response.ErrorMessage);
    response.ActionCallback(context);
  } catch (...) {
    Facade().LogException(std::current_exception());
  }
}

void RemoteServiceActionWorker::ProcessNotification(int64_t flags) {
  IRemoteServiceFacade& facade = Facade();
  ShareLog& log = ShareLog::Instance();
  // The flags are independent bits and may come together. NewShopData and NewTag both refresh the
  // promotion packs, so an answer carrying both does so twice.
  if (HasFlag(flags, PlayerNotificationFlags::NewPlayerMessage)) facade.PullPlayerMessagesNow();
  if (HasFlag(flags, PlayerNotificationFlags::NewBroadCastMessage)) facade.PullBroadcastMessagesNow();
  if (HasFlag(flags, PlayerNotificationFlags::NewLiveEventConfig)) {
    log.Debug("New Live Event Detected!");
    facade.PullLiveEvents();
  }
  if (HasFlag(flags, PlayerNotificationFlags::NewShopData)) {
    log.Debug("New Shop Updated!");
    facade.RefreshPromotionPacks();
  }
  if (HasFlag(flags, PlayerNotificationFlags::NewTag)) {
    log.Debug("New Tag Updated!");
    facade.RefreshPromotionPacks();
  }
  if (HasFlag(flags, PlayerNotificationFlags::NewIapSubscription)) {
    log.Debug("New Iap Subscription Detected!");
    facade.PullSubscriptionTransactions();
  }
  if (HasFlag(flags, PlayerNotificationFlags::NewGameConfiguration)) {
    log.Debug("New Game Configuration Detected!");
    SendMessageCommand(RemoteServiceMessageCommandConst::NewGameConfig, int32_t{0});
  }
}

// ---------------------------------------------------------------- stopping

void RemoteServiceActionWorker::EnterErrorMode() {
  // The mode changes first, so actions run from now on are refused instead of joining queues that
  // are about to be emptied.
  m_Mode = WorkMode::Error;
  // Armed so that the first action refused after this stop raises ClientDisconnected.
  clientDisconnectedRaised = false;
  // Raised before the queues are emptied, as in Init, so late answers can't enter them again.
  ++sessionGeneration;
  DropWaitingActions("Action dropped: the remote service stopped after an error");
}

void RemoteServiceActionWorker::RaiseClientDisconnectedOnce() {
  if (clientDisconnectedRaised) return;
  // Set before sending, so a listener that runs another action in reply doesn't raise the message
  // again.
  clientDisconnectedRaised = true;
  SendMessageCommand(RemoteServiceMessageCommandConst::ClientDisconnected, DroppedActionErrorCode);
}

// The caller must hold no queue lock, since the queues are locked here one after another. No
// callback runs here; they wait for DeliverDroppedActions.
void RemoteServiceActionWorker::DropWaitingActions(const std::string& reason) {
  std::vector<std::shared_ptr<NetAction>> waiting;
  for (auto& [channel, queue] : SendActionQueues) {
    std::lock_guard<std::mutex> guard(queue->Lock);
    // The batch in flight precedes the waiting actions because it was queued earlier, so callbacks
    // of a channel end in that order.
    waiting.insert(waiting.end(), queue->SendingActions.begin(), queue->SendingActions.end());
    waiting.insert(waiting.end(), queue->NetActions.begin(), queue->NetActions.end());
    queue->Reset();
  }
  for (auto& [channel, queue] : RecvActionQueues) {
    std::lock_guard<std::mutex> guard(queue->Lock);
    // These have an answer that was not yet examined; it is discarded and the action ends as
    // dropped.
    for (const auto& response : queue->RecvActions) waiting.push_back(response->SendAction);
    queue->Reset();
  }
  for (const auto& netAction : waiting) DropAction(netAction, reason);
}

// Wraps the action in a response without a server result and parks it, so its callback comes from
// the tick and not from inside RunAction.
void RemoteServiceActionWorker::DropAction(const std::shared_ptr<NetAction>& netAction, const std::string& reason) {
  auto response = std::make_shared<NetActionResponse>(netAction);
  response->ErrorCode = DroppedActionErrorCode;
  response->ErrorMessage = reason;
  std::lock_guard<std::mutex> guard(droppedLock);
  droppedActions.push_back(std::move(response));
}

void RemoteServiceActionWorker::DeliverDroppedActions() {
  std::deque<std::shared_ptr<NetActionResponse>> dropped;
  {
    std::lock_guard<std::mutex> guard(droppedLock);
    // Swapped out so that no lock is held during the callbacks. A callback may run an action that
    // is dropped in turn, which locks droppedLock; that one waits for the next tick.
    dropped.swap(droppedActions);
  }
  // Only the callback: no notification, post-handler or logout step for an
  // action that got no answer.
  for (const auto& response : dropped) {
    if (!response->ActionCallback) continue;
    // Guarded one by one, so a throwing callback doesn't keep the others from being called.
    try {
      NetActionCallbackContext context(response->Action, nullptr, response->ActionContext, response->ErrorCode,
                                       response->ErrorMessage);
      response->ActionCallback(context);
    } catch (...) {
      Facade().LogException(std::current_exception());
    }
  }
}

// ---------------------------------------------------------------- pass-through

Nullable<std::string> RemoteServiceActionWorker::SessionId() const { return DataContext().SessionId; }
void RemoteServiceActionWorker::SetSessionId(Nullable<std::string> value) { DataContext().SessionId = std::move(value); }
Nullable<std::string> RemoteServiceActionWorker::ProfileId() const { return DataContext().ProfileId; }
void RemoteServiceActionWorker::SetProfileId(Nullable<std::string> value) { DataContext().ProfileId = std::move(value); }
Nullable<std::string> RemoteServiceActionWorker::ProfileName() const { return DataContext().ProfileName; }
void RemoteServiceActionWorker::SetProfileName(Nullable<std::string> value) {
  DataContext().ProfileName = std::move(value);
}
std::shared_ptr<IRandom> RemoteServiceActionWorker::SharedRandom() const { return DataContext().SharedRandom; }
void RemoteServiceActionWorker::SetSharedRandom(std::shared_ptr<IRandom> value) {
  DataContext().SharedRandom = std::move(value);
}
std::shared_ptr<Kestrix::BaseGame::GameWorld> RemoteServiceActionWorker::GameWorld() const {
  return DataContext().GameWorld;
}
void RemoteServiceActionWorker::SetGameWorld(std::shared_ptr<Kestrix::BaseGame::GameWorld> value) {
  DataContext().GameWorld = std::move(value);
}
// The worker keeps no copy of the session, profile or world: the accessors above go through the
// facade's context, so a change made there shows here at once.
RemoteServiceDataContext& RemoteServiceActionWorker::DataContext() const { return Facade().DataContext(); }
RemoteServiceActionRunner& RemoteServiceActionWorker::ActionRunner() const { return Facade().ActionRunner(); }
bool RemoteServiceActionWorker::OfflineMode() const { return Facade().OfflineMode(); }
int64_t RemoteServiceActionWorker::GetActionTime() const { return Facade().GetActionTime(); }

// The channel is ignored: immediate sends use the same address that the queues hold in ChannelUrl.
std::string RemoteServiceActionWorker::GetDispatchUrl(ActionChannel) const {
  return RemoteServiceConst::CommonActionUrl;
}

void RemoteServiceActionWorker::LogNetAction(const NetAction& netAction) const {
  // Logging is optional; an unset delegate simply means no log.
  if (!NetActionLog) return;
  try {
    NetActionLog(netAction);
  } catch (...) {
  }
}

}  // namespace Kestrix::ClientSDK
