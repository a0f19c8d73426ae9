#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "clientsdk/worker/NetAction.h"

namespace Kestrix::ClientSDK {

// One answer (or failure) on its way to the callback of the action it answers.
class NetActionResponse {
 public:
  explicit NetActionResponse(std::shared_ptr<NetAction> netAction);

  std::shared_ptr<NetAction> SendAction;
  std::shared_ptr<Kestrix::BaseGame::BaseAction> Action;
  std::shared_ptr<Kestrix::BaseGame::HandlerContext> HandlerContext;
  std::shared_ptr<NetActionContext> ActionContext;
  int64_t Sequence = 0;
  NetActionCallback ActionCallback;

  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> ServerResponseResult;
  // PlayerNotificationFlags bits of the answer item.
  int64_t NotificationFlags = 0;
  // The client-side failure that ended the action, when there was one.
  std::exception_ptr ClientException;
  int32_t ErrorCode = 0;
  Kestrix::BaseGame::Nullable<std::string> ErrorMessage;
};

}  // namespace Kestrix::ClientSDK
