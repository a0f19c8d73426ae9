#pragma once
// Puts the actions of one channel on the wire as one signed batch, reads the
// answer, matches it item by item to the actions and hands one answer per
// action back to the worker. Also finds and runs an action's local handlers.
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "clientsdk/worker/NetAction.h"
#include "clientsdk/worker/NetActionResponse.h"
#include "clientsdk/transport/RemoteActionHttpCallback.h"
#include "clientsdk/worker/RemoteServiceNetOptions.h"
#include "clientsdk/service/RemoteServiceSubSystem.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/actions/ActionLibrary.h"
#include "foundation/actions/ActionResponse.h"
#include "foundation/replay/ActorActionHandleClassAttribute.h"
#include "foundation/replay/ActorActionHandleLibrary.h"
#include "foundation/records/JsonSerializeOptions.h"
#include "foundation/replay/ReplayActionPostHandleAttribute.h"
#include "foundation/replay/ReplayActionPostHandleDelegate.h"
#include "foundation/replay/ReplayActionPreHandleAttribute.h"
#include "foundation/replay/ReplayActionPreHandleDelegate.h"
#include "foundation/actions/RunActionParamDTO.h"

namespace Kestrix::ClientSDK {

class IRemoteActionHttp;
class RemoteServiceActionWorker;

class RemoteServiceActionRunner : public RemoteServiceSubSystem {
 public:
  using PreHandleLibrary =
      Kestrix::BaseGame::ActorActionHandleLibrary<Kestrix::BaseGame::ActorActionHandleClassAttribute,
                                                  Kestrix::BaseGame::ReplayActionPreHandleAttribute,
                                                  Kestrix::BaseGame::ReplayActionPreHandleDelegate>;
  using PostHandleLibrary =
      Kestrix::BaseGame::ActorActionHandleLibrary<Kestrix::BaseGame::ActorActionHandleClassAttribute,
                                                  Kestrix::BaseGame::ReplayActionPostHandleAttribute,
                                                  Kestrix::BaseGame::ReplayActionPostHandleDelegate>;

  // Needs the action registry (ActionLibrary::Instance) to exist.
  RemoteServiceActionRunner(IRemoteServiceFacade& remoteService, bool ignoreMissClientHandlerException);

  // Sends one batch and returns at once; the answers reach the worker later:
  // queued batches through the channel's receive queue, tagged with the session
  // generation they were sent in; a batch of one action sent at once straight
  // to delivery. An empty list sends nothing.
  void RunNetSendBatchActionHandle(Kestrix::BaseGame::ActionChannel channel,
                                   const Kestrix::BaseGame::Nullable<std::string>& sessionId,
                                   const std::string& reqUrl, std::vector<std::shared_ptr<NetAction>> actions,
                                   bool queuedActions, uint64_t sessionGeneration = 0);

  // Null for an empty list.
  static std::shared_ptr<Kestrix::BaseGame::RunActionParamDTO> CreateActionDTO(
      const Kestrix::BaseGame::Nullable<std::string>& sessionId, const std::vector<std::shared_ptr<NetAction>>& actions);
  // The largest NetWaitTimeOut of the actions, never below the default.
  static int GetMaxNetworkTimeoutInActions(const std::vector<std::shared_ptr<NetAction>>& actions);

  // Writes the record, adds "s-sig" and posts it below the root URL. An empty
  // reqUrl answers the callback at once with -1.
  void SendNetRequest(const std::string& reqUrl, const std::shared_ptr<Kestrix::BaseGame::SerializableDataBase>& dtoAction,
                      RemoteServiceNetOptions options, RemoteActionHttpCallback callback);

  // The item when it is an ActionResponse, else null.
  static std::shared_ptr<Kestrix::BaseGame::ActionResponse> GetGameActionResponse(
      const std::shared_ptr<Kestrix::BaseGame::SerializableDataBase>& response);

  // Null when the action's class has no pre-handler; throws for a known class
  // without a handler of the action's protocol version.
  Kestrix::BaseGame::ReplayActionPreHandleDelegate GetClientServerPreHandler(const Kestrix::BaseGame::BaseAction& action) const;
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> RunPreHandleAction(Kestrix::BaseGame::BaseAction& action,
                                                                              Kestrix::BaseGame::HandlerContext& context);
  // Throws "no postHandle for action: " + the action's type when there is none.
  Kestrix::BaseGame::ReplayActionPostHandleDelegate GetClientServerPostHandler(const Kestrix::BaseGame::BaseAction& action) const;
  void RunPostHandleAction(Kestrix::BaseGame::BaseAction& action, Kestrix::BaseGame::HandlerContext& context,
                           const std::shared_ptr<Kestrix::BaseGame::SerializableDataBase>& serverHandlerResponse);

  void InitHandleDelegates();

  IRemoteActionHttp& HttpClient() const;
  RemoteServiceActionWorker& ActionWorker() const;
  const Kestrix::BaseGame::JsonSerializeOptions& JsonSerializeOptions() const { return jsonSerializeOptions; }
  // The batch answer envelope read from an answer body: throws the protocol's
  // errors for an empty or unreadable body, a top-level error code and missing
  // data, so batches and the login read their answers alike.
  std::shared_ptr<Kestrix::BaseGame::RunActionResponseDTO> ReadAnswerEnvelope(
      const Kestrix::BaseGame::Nullable<std::string>& content) const;
  bool IgnoreMissClientHandlerException() const { return m_IgnoreMissClientHandlerException; }
  void SetIgnoreMissClientHandlerException(bool value) { m_IgnoreMissClientHandlerException = value; }

 private:
  struct Batch;

  void OnBatchAnswer(Batch& batch, int status, const Kestrix::BaseGame::Nullable<std::string>& error,
                     const Kestrix::BaseGame::Nullable<std::string>& content);
  void ReadBatchAnswer(Batch& batch, std::deque<std::shared_ptr<NetAction>>& pending,
                       const Kestrix::BaseGame::Nullable<std::string>& content);
  void FailBatch(Batch& batch, std::deque<std::shared_ptr<NetAction>>& pending, std::exception_ptr failure);
  void HandOn(const Batch& batch, const std::shared_ptr<NetActionResponse>& response);

  std::shared_ptr<Kestrix::BaseGame::ActionLibrary> actionLibrary;
  bool m_IgnoreMissClientHandlerException;
  Kestrix::BaseGame::JsonSerializeOptions jsonSerializeOptions;
  std::unique_ptr<PreHandleLibrary> preHandleDelegates;
  std::unique_ptr<PostHandleLibrary> postHandleDelegates;
};

}  // namespace Kestrix::ClientSDK
