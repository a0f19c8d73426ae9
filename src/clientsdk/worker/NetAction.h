#pragma once
#include <cstdint>
#include <memory>

#include "clientsdk/worker/NetActionCallback.h"
#include "clientsdk/worker/NetActionContext.h"
#include "foundation/actions/ActionChannel.h"
#include "foundation/actions/BaseAction.h"
#include "foundation/replay/HandlerContext.h"

namespace Kestrix::ClientSDK {

// One action on its way to the server. The worker fills everything but the
// action; the action record itself is shared with the caller.
class NetAction {
 public:
  explicit NetAction(std::shared_ptr<Kestrix::BaseGame::BaseAction> action);

  std::shared_ptr<Kestrix::BaseGame::BaseAction> Action;
  // The context the local pre-handler ran in; its action time is the time sent.
  std::shared_ptr<Kestrix::BaseGame::HandlerContext> HandlerContext;
  std::shared_ptr<NetActionContext> ActionContext;
  Kestrix::BaseGame::ActionChannel ActionChannel = Kestrix::BaseGame::ActionChannel::None;
  // Given when the action is queued; kept across resends.
  int64_t Sequence = 0;
  NetActionCallback ActionCallback;
  // Seconds; 0 leaves the batch at the default time-out.
  int32_t NetWaitTimeOut = 0;
  // How often the action has been put back for resending.
  int32_t RetryCounter = 0;
};

}  // namespace Kestrix::ClientSDK
