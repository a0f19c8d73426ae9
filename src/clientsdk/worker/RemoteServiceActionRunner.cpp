/*
 * Carries a batch from request to answer: the actions become one record, which is serialized,
 * signed and posted, and the callback later pairs the answer items with the actions by position.
 * Failures while sending or reading end in FailBatch, which answers whatever is still pending, so
 * an action already handed on is not answered again. A queued batch resets its channel's wait flag
 * only after its answers have been handed on. Local pre- and post-handlers are looked up by action
 * type and protocol version in two libraries that share the same namespace setting.
 */
#include "clientsdk/worker/RemoteServiceActionRunner.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "clientsdk/transport/IRemoteActionHttp.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "clientsdk/service/RemoteServiceMessageCommandConst.h"
#include "foundation/actions/ActionHeader.h"
#include "foundation/actions/ActorAction.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/errors/ClientActionProtocolExceptionCode.h"
#include "foundation/errors/CoreActionExceptionCode.h"
#include "foundation/base/ExceptionUtil.h"
#include "foundation/base/Md5Signature.h"
#include "foundation/actions/ReplayAction.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

namespace {

// Codes from both enumerations end up in the same int32_t error code, hence one conversion for
// each.
constexpr int32_t Code(ClientActionProtocolExceptionCode c) { return static_cast<int32_t>(c); }
constexpr int32_t Code(CoreActionExceptionCode c) { return static_cast<int32_t>(c); }

// typeid on a polymorphic reference gives the dynamic type, so messages name the concrete action
// and not BaseAction.
std::string TypeName(const BaseAction& action) { return detail::DemangledTypeName(typeid(action)); }

// Fetched at each use and not held, so the library has to exist only when a record is written or
// read.
std::shared_ptr<SerializableDataLibrary> Serializer() {
  auto library = SerializableDataLibrary::Instance();
  if (!library) throw std::logic_error("SerializableDataLibrary is not created");
  return library;
}

}  // namespace

// One posted batch; its answer handler runs once.
struct RemoteServiceActionRunner::Batch {
  ActionChannel channel = ActionChannel::None;
  std::vector<std::shared_ptr<NetAction>> actions;
  // Decides the delivery path in HandOn and whether the channel's wait flag is reset at the end.
  bool queued = false;
  // Goes back to the worker unchanged with the queued answers and the flag reset.
  uint64_t generation = 0;
  // Set before any answer is handled; checked by the answer callback and by the catch around the
  // send.
  bool answered = false;
};

RemoteServiceActionRunner::RemoteServiceActionRunner(IRemoteServiceFacade& remoteService,
                                                     bool ignoreMissClientHandlerException)
    : RemoteServiceSubSystem(remoteService),
      actionLibrary(ActionLibrary::Instance()),
      m_IgnoreMissClientHandlerException(ignoreMissClientHandlerException) {
  // Answers may name classes or enumeration values this build does not know.
  jsonSerializeOptions.ignoreMissedClass = true;
  jsonSerializeOptions.ignoreUndefinedEnumType = true;
  InitHandleDelegates();
}

// Builds both libraries anew. The namespace settings are made before InitLibrary runs, and both
// libraries must get the same ones.
void RemoteServiceActionRunner::InitHandleDelegates() {
  preHandleDelegates = std::make_unique<PreHandleLibrary>(actionLibrary);
  postHandleDelegates = std::make_unique<PostHandleLibrary>(actionLibrary);
  const std::string& gameNamespace = Facade().GameNamespace();
  // An empty namespace switches the prefix off instead of registering an empty string as one.
  if (gameNamespace.empty()) {
    preHandleDelegates->SetDisableNamespacePrefix(true);
    postHandleDelegates->SetDisableNamespacePrefix(true);
  } else {
    preHandleDelegates->AddNamespacePrefix(gameNamespace);
    postHandleDelegates->AddNamespacePrefix(gameNamespace);
  }
  preHandleDelegates->InitLibrary(std::nullopt);
  postHandleDelegates->InitLibrary(std::nullopt);
}

IRemoteActionHttp& RemoteServiceActionRunner::HttpClient() const { return Facade().ActionHttp(); }
RemoteServiceActionWorker& RemoteServiceActionRunner::ActionWorker() const { return Facade().ActionWorker(); }

// ---------------------------------------------------------------- the request

std::shared_ptr<RunActionParamDTO> RemoteServiceActionRunner::CreateActionDTO(
    const Nullable<std::string>& sessionId, const std::vector<std::shared_ptr<NetAction>>& actions) {
  // Null tells RunNetSendBatchActionHandle that there is nothing to send.
  if (actions.empty()) return nullptr;
  auto dto = std::make_shared<RunActionParamDTO>();
  // The list is nullable and has to be created before items can be added.
  dto->Actions.emplace();
  for (const auto& netAction : actions) {
    auto item = std::make_shared<ActionItem>();
    item->Action = netAction->Action;
    // An action without a handler context goes out with time 0.
    item->Time = netAction->HandlerContext ? netAction->HandlerContext->ActionTime : 0;
    item->SequenceId = netAction->Sequence;
    // Items keep the order of the list. ReadBatchAnswer pairs answers by position, so skipping or
    // sorting here would give results to the wrong actions.
    dto->Actions->push_back(std::move(item));
  }
  dto->SessionId = sessionId;
  return dto;
}

int RemoteServiceActionRunner::GetMaxNetworkTimeoutInActions(const std::vector<std::shared_ptr<NetAction>>& actions) {
  // Starting at the default means a NetWaitTimeOut of 0, or one below the default, changes
  // nothing, while a single larger value extends the wait of the whole batch.
  int timeout = RemoteServiceNetOptions::DefaultNetworkTimeout;
  for (const auto& netAction : actions) timeout = std::max(timeout, static_cast<int>(netAction->NetWaitTimeOut));
  return timeout;
}

void RemoteServiceActionRunner::RunNetSendBatchActionHandle(ActionChannel channel, const Nullable<std::string>& sessionId,
                                                            const std::string& reqUrl,
                                                            std::vector<std::shared_ptr<NetAction>> actions,
                                                            bool queuedActions, uint64_t sessionGeneration) {
  // Built before the actions are moved into the batch. With an empty list the method ends here:
  // nothing is posted, answered or reset.
  std::shared_ptr<RunActionParamDTO> dto = CreateActionDTO(sessionId, actions);
  if (!dto) return;

  RemoteServiceNetOptions options;
  options.timeout = GetMaxNetworkTimeoutInActions(actions);
  // Derived from the batch's own time-out, so a longer wait moves this limit too: 60 gives 120.
  options.networkStatusMonitorAbortTimeout = options.timeout * 2;
  options.ignoreNetWorkError = false;
  options.acceptGzipEncoding = false;
  // A missing session id is sent as an empty header value.
  options.customHeaders.Set(ActionHeader::SessionId, sessionId.value_or(std::string()));
  options.customHeaders.Set(ActionHeader::Channel, EnumToString(channel));

  auto batch = std::make_shared<Batch>();
  batch->channel = channel;
  // The parameter must not be read after this move; the record and the time-out were computed from
  // it above.
  batch->actions = std::move(actions);
  batch->queued = queuedActions;
  batch->generation = sessionGeneration;
  try {
    // The lambda shares ownership of the batch, which keeps it alive until the answer comes. It
    // holds the runner only as a plain pointer, so the runner has to outlive the request.
    SendNetRequest(reqUrl, dto, std::move(options),
                   [this, batch](int status, const Nullable<std::string>& error, const Nullable<std::string>& content) {
                     OnBatchAnswer(*batch, status, error, content);
                   });
  } catch (...) {
    // Nothing will answer this batch: fail it here, or its channel stays in flight.
    if (!batch->answered) {
      // Unanswered means the callback has not run, so all actions are still pending. Had it run
      // inside Post before the exception, OnBatchAnswer would already have dealt with them.
      batch->answered = true;
      std::deque<std::shared_ptr<NetAction>> pending(batch->actions.begin(), batch->actions.end());
      FailBatch(*batch, pending, std::current_exception());
      if (batch->queued) ActionWorker().ResetWaitSendActionFlag(batch->channel, batch->generation);
    }
  }
}

void RemoteServiceActionRunner::SendNetRequest(const std::string& reqUrl,
                                               const std::shared_ptr<SerializableDataBase>& dtoAction,
                                               RemoteServiceNetOptions options, RemoteActionHttpCallback callback) {
  if (reqUrl.empty()) {
    // The callback runs before this method returns, so a batch is failed while
    // RunNetSendBatchActionHandle is still on the stack.
    callback(-1, std::string("reqUrl can't be empty"), std::nullopt);
    return;
  }
  std::string url = Facade().RootUrl() + reqUrl;
  Nullable<std::string> body;
  if (!Serializer()->SerializeToJsonString(dtoAction, body) || !body)
    throw std::runtime_error("SendNetRequest can't write the request record");
  // The signature covers exactly the bytes posted, salt appended.
  options.customHeaders.Set(ActionHeader::Signature, Md5Signature::GenerateMd5(*body + Facade().Md5Salt()));
  // The body must go out exactly as it was signed; any change after the signature header is set
  // would make the two disagree.
  HttpClient().Post(url, *body, options, std::move(callback));
}

// ---------------------------------------------------------------- the answer

std::shared_ptr<ActionResponse> RemoteServiceActionRunner::GetGameActionResponse(
    const std::shared_ptr<SerializableDataBase>& response) {
  // A null pointer and a record of another type both give null, which ReadBatchAnswer treats as a
  // corrupt item.
  return std::dynamic_pointer_cast<ActionResponse>(response);
}

void RemoteServiceActionRunner::OnBatchAnswer(Batch& batch, int status, const Nullable<std::string>& error,
                                              const Nullable<std::string>& content) {
  // A transport that completes twice must not deliver twice.
  if (batch.answered) return;
  batch.answered = true;
  // A working copy: actions are taken off it as they are answered, while batch.actions keeps its
  // full size for the count check.
  std::deque<std::shared_ptr<NetAction>> pending(batch.actions.begin(), batch.actions.end());
  try {
    // Thrown so that transport failures take the same way as unreadable answers; the status
    // becomes the error code of the pending actions.
    if (status != 0) throw BaseActionException(status, error.value_or(std::string()));
    ReadBatchAnswer(batch, pending, content);
  } catch (...) {
    // Only what is left in pending fails. If the third of five items is null, the first two keep
    // their answers and the last three get this failure.
    FailBatch(batch, pending, std::current_exception());
  }
  // Comes last on both paths, so the batch's answers are with the worker before the channel's wait
  // flag is reset.
  if (batch.queued) ActionWorker().ResetWaitSendActionFlag(batch.channel, batch.generation);
}

std::shared_ptr<RunActionResponseDTO> RemoteServiceActionRunner::ReadAnswerEnvelope(
    const Nullable<std::string>& content) const {
  const int32_t corrupt = Code(ClientActionProtocolExceptionCode::ProtocolCorrupt);
  // Status 0 with nothing to read is not an answer.
  if (!content || content->empty())
    throw BaseActionException(corrupt, "De-Serialize action response failed. The response is empty.");

  std::shared_ptr<RunActionResponseDTO> answer;
  try {
    answer = Serializer()->SerializeFromJsonString<RunActionResponseDTO>(content, &jsonSerializeOptions);
  } catch (const std::exception& e) {
    // The log gets the flattened exception text, while the exception thrown below carries only its
    // message.
    ShareLog::Instance().Error(std::string("SendNetRequest DeSerialize met error\n") +
                               ExceptionUtil::FlattenException(e));
    // Rethrown as a BaseActionException because FailBatch takes a code only from that type;
    // otherwise the actions would get the Unkonwn code.
    throw BaseActionException(corrupt, std::string("De-Serialize action response failed. ") + e.what());
  }
  if (!answer) throw BaseActionException(corrupt, "De-Serialize action response failed. The response is null.");

  if (answer->ErrorCode != 0) {
    int32_t code = answer->ErrorCode;
    // These three codes reach the callbacks unchanged. Any other code is replaced by ProtocolError
    // and survives only in the text: 1234 gives "Server Response with ErrorCode:1234".
    if (code == Code(CoreActionExceptionCode::InMaintenance) ||
        code == Code(CoreActionExceptionCode::InvalidClientVersion) ||
        code == Code(CoreActionExceptionCode::IpFenceBlock))
      throw BaseActionException(code, answer->ErrorMessage.value_or(std::string()));
    throw BaseActionException(Code(ClientActionProtocolExceptionCode::ProtocolError),
                              "Server Response with ErrorCode:" + std::to_string(code) +
                                  " ErrorMessage:" + answer->ErrorMessage.value_or(std::string()));
  }
  // Checked here so that callers can dereference Data without a test of their own.
  if (!answer->Data)
    throw BaseActionException(Code(ClientActionProtocolExceptionCode::ProtocolDataCorrupt), "Server Response is Empty");

  return answer;
}

void RemoteServiceActionRunner::ReadBatchAnswer(Batch& batch, std::deque<std::shared_ptr<NetAction>>& pending,
                                                const Nullable<std::string>& content) {
  auto answer = ReadAnswerEnvelope(content);
  const auto& responses = answer->Data->Responses;
  // A missing list counts as 0 for the message. The sizes are compared before anything is
  // delivered, so two actions with one response fail together, with lengths 1 and 2 in the text.
  size_t count = responses ? responses->size() : 0;
  if (!responses || count != batch.actions.size())
    throw BaseActionException(Code(ClientActionProtocolExceptionCode::ProtocolActionMismatch1),
                              "response action length:" + std::to_string(count) +
                                  " is not equal to request action length: " + std::to_string(batch.actions.size()));

  // Each pass takes one action off pending, so the index and the front stay in step, and the size
  // check above keeps the index in range.
  for (size_t i = 0; !pending.empty(); ++i) {
    std::shared_ptr<ActionResponse> item = GetGameActionResponse((*responses)[i]);
    // No answer is not a success: the rest of the batch fails from here.
    if (!item)
      throw BaseActionException(Code(ClientActionProtocolExceptionCode::ProtocolCorrupt), "De-Serialize action response failed. Response " + std::to_string(i) +
                                             " is null.");
    auto response = std::make_shared<NetActionResponse>(pending.front());
    response->ServerResponseResult = item->Result;
    // An error code on a single item is an ordinary answer: it is passed on and the loop continues
    // with the next action.
    response->ErrorCode = item->ErrorCode;
    response->ErrorMessage = item->ErrorMessage;
    response->NotificationFlags = item->NotificationFlags;
    // Taken off before handing on, so a failure there cannot answer it twice.
    pending.pop_front();
    // If this throws, the current action is already off the list, and OnBatchAnswer fails only
    // those behind it.
    HandOn(batch, response);
  }
}

void RemoteServiceActionRunner::FailBatch(Batch& batch, std::deque<std::shared_ptr<NetAction>>& pending,
                                          std::exception_ptr failure) {
  // These defaults stay in place when the thrown object is not derived from std::exception.
  int32_t code = Code(CoreActionExceptionCode::Unkonwn);
  std::string message = "Unknown exception";
  std::string fullText = message;
  try {
    // Rethrowing is the way to get at the type behind an exception_ptr. The BaseActionException
    // handler stands first so that its code is kept; the general one has none to read.
    std::rethrow_exception(failure);
  } catch (const BaseActionException& e) {
    code = e.Code();
    message = e.what();
    fullText = e.ToString();
  } catch (const std::exception& e) {
    message = e.what();
    fullText = BaseActionException::DescribeException(e);
  } catch (...) {
  }
  ShareLog::Instance().Error("SendNetRequest met error:" + fullText);
  for (const auto& netAction : pending) {
    // The try sits inside the loop, so an exception while one action is handed on is logged and
    // the remaining ones still get their answer.
    try {
      auto response = std::make_shared<NetActionResponse>(netAction);
      response->ErrorCode = code;
      response->ErrorMessage = "SendNetRequest met error:" + message;
      // Set only on this path; it stays null for errors the server gave for a single item.
      response->ClientException = failure;
      HandOn(batch, response);
    } catch (const std::exception& e) {
      ShareLog::Instance().Error(std::string("SendNetRequest ProcessResponse met error:") + e.what());
    } catch (...) {
      ShareLog::Instance().Error("SendNetRequest ProcessResponse met error:Unknown exception");
    }
  }
  pending.clear();
  // Sent after the actions have been answered, and also when pending was already empty. A queued
  // batch sends no such command here.
  if (!batch.queued) SendMessageCommand(RemoteServiceMessageCommandConst::ClientDisconnected, fullText);
}

// A queued answer goes to the receive queue with its generation. Otherwise the worker processes it
// within this call, so an exception from there comes back to ReadBatchAnswer, which lets it
// through, or to FailBatch, which logs it.
void RemoteServiceActionRunner::HandOn(const Batch& batch, const std::shared_ptr<NetActionResponse>& response) {
  if (batch.queued)
    ActionWorker().AddReceiveQueue(batch.channel, response, batch.generation);
  else
    ActionWorker().ProcessNetActionResponse(*response);
}

// ---------------------------------------------------------------- local handlers

ReplayActionPreHandleDelegate RemoteServiceActionRunner::GetClientServerPreHandler(const BaseAction& action) const {
  // Only an ActorAction has a protocol version; other actions are looked up without one.
  auto* actor = dynamic_cast<const ActorAction*>(&action);
  return preHandleDelegates->GetDelegate(std::type_index(typeid(action)),
                                         actor ? actor->ProtocolVersion : Nullable<std::string>());
}

std::shared_ptr<SerializableDataBase> RemoteServiceActionRunner::RunPreHandleAction(BaseAction& action,
                                                                                    HandlerContext& context) {
  ReplayActionPreHandleDelegate handler = GetClientServerPreHandler(action);
  // Tested before the cast, so an action without a pre-handler does not have to be a ReplayAction.
  if (!handler) return nullptr;
  auto* replay = dynamic_cast<ReplayAction*>(&action);
  if (!replay) throw std::logic_error("pre-handler of " + TypeName(action) + " needs a ReplayAction");
  return handler(context, *replay);
}

ReplayActionPostHandleDelegate RemoteServiceActionRunner::GetClientServerPostHandler(const BaseAction& action) const {
  auto* actor = dynamic_cast<const ActorAction*>(&action);
  ReplayActionPostHandleDelegate handler = postHandleDelegates->GetDelegate(
      std::type_index(typeid(action)), actor ? actor->ProtocolVersion : Nullable<std::string>());
  // Unlike a missing pre-handler, which RunPreHandleAction answers with null, a missing
  // post-handler is an error.
  if (!handler) throw std::runtime_error("no postHandle for action: " + TypeName(action));
  return handler;
}

void RemoteServiceActionRunner::RunPostHandleAction(BaseAction& action, HandlerContext& context,
                                                    const std::shared_ptr<SerializableDataBase>& serverHandlerResponse) {
  // The lookup and the cast come before the worker's flag is set, so an exception from either
  // leaves the flags as they were.
  ReplayActionPostHandleDelegate handler = GetClientServerPostHandler(action);
  auto* replay = dynamic_cast<ReplayAction*>(&action);
  if (!replay) throw std::logic_error("post-handler of " + TypeName(action) + " needs a ReplayAction");
  RemoteServiceActionWorker& worker = ActionWorker();
  worker.SetIsRunningActionPostHandle(true);
  try {
    handler(context, *replay, serverHandlerResponse);
  } catch (...) {
    // Both flags are cleared before the exception goes on; otherwise the worker would stay marked
    // as running a post-handler.
    worker.SetIsRunningActionPostHandle(false);
    worker.SetIsWaitingForPostResponse(false);
    throw;
  }
  worker.SetIsRunningActionPostHandle(false);
  // The end of the post-handler also ends the wait for the post response, in success as in
  // failure.
  worker.SetIsWaitingForPostResponse(false);
}

}  // namespace Kestrix::ClientSDK
