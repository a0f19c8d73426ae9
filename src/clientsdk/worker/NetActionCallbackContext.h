#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "clientsdk/worker/NetActionContext.h"
#include "foundation/actions/BaseAction.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::ClientSDK {

// What the callback of a finished action receives; read-only for the callback.
class NetActionCallbackContext {
 public:
  NetActionCallbackContext(std::shared_ptr<Kestrix::BaseGame::BaseAction> actionRequest,
                           std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> actionResult,
                           std::shared_ptr<NetActionContext> actionContext, int32_t errorCode,
                           Kestrix::BaseGame::Nullable<std::string> debugErrorMessage);

  const std::shared_ptr<Kestrix::BaseGame::BaseAction>& ActionRequest() const { return m_ActionRequest; }
  // The server's result record for this action, or null.
  const std::shared_ptr<Kestrix::BaseGame::SerializableDataBase>& ActionResult() const { return m_ActionResult; }
  const std::shared_ptr<NetActionContext>& ActionContext() const { return m_ActionContext; }
  // 0 is success; anything else is an action error code.
  int32_t ErrorCode() const { return m_ErrorCode; }
  const Kestrix::BaseGame::Nullable<std::string>& DebugErrorMessage() const { return m_DebugErrorMessage; }

  bool HasError() const { return m_ErrorCode != 0; }
  bool Failure() const { return m_ErrorCode != 0; }
  bool Success() const { return m_ErrorCode == 0; }

 private:
  std::shared_ptr<Kestrix::BaseGame::BaseAction> m_ActionRequest;
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> m_ActionResult;
  std::shared_ptr<NetActionContext> m_ActionContext;
  int32_t m_ErrorCode;
  Kestrix::BaseGame::Nullable<std::string> m_DebugErrorMessage;
};

}  // namespace Kestrix::ClientSDK
