/*
 * Moves the pointers and the message into members that have only const getters, so building a
 * context copies no record, and the callback shares the request, result and caller data with their
 * other holders.
 */
#include "clientsdk/worker/NetActionCallbackContext.h"

namespace Kestrix::ClientSDK {

NetActionCallbackContext::NetActionCallbackContext(std::shared_ptr<Kestrix::BaseGame::BaseAction> actionRequest,
                                                   std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> actionResult,
                                                   std::shared_ptr<NetActionContext> actionContext, int32_t errorCode,
                                                   Kestrix::BaseGame::Nullable<std::string> debugErrorMessage)
    : m_ActionRequest(std::move(actionRequest)),
      m_ActionResult(std::move(actionResult)),
      m_ActionContext(std::move(actionContext)),
      m_ErrorCode(errorCode),
      m_DebugErrorMessage(std::move(debugErrorMessage)) {}

}  // namespace Kestrix::ClientSDK
