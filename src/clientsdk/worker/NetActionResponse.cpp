/*
 * Copies out of the sent action what delivery needs; the result and error fields keep their
 * defaults until the runner fills them.
 */
#include "clientsdk/worker/NetActionResponse.h"

#include <stdexcept>

namespace Kestrix::ClientSDK {

NetActionResponse::NetActionResponse(std::shared_ptr<NetAction> netAction) : SendAction(std::move(netAction)) {
  // Has to come before the copies below, which dereference the pointer.
  if (!SendAction) throw std::invalid_argument("NetActionResponse needs the action it answers");
  Action = SendAction->Action;
  HandlerContext = SendAction->HandlerContext;
  ActionContext = SendAction->ActionContext;
  Sequence = SendAction->Sequence;
  ActionCallback = SendAction->ActionCallback;
}

}  // namespace Kestrix::ClientSDK
