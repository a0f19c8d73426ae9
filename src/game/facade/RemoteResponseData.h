/*
 * Pairs the two halves of an action's outcome and answers questions about the server's half
 * through null-checked getters that forward to RemoteResult.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "clientsdk/worker/NetActionCallbackContext.h"
#include "foundation/actions/BaseAction.h"
#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall {

// What a replay action's awaitable finishes with: the local pre-handler's
// result and the server's answer.
class RemoteResponseData {
 public:
  // Filled from the box in RunReplayAction; null when RunAction gave no result.
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> PrehandleResult;
  // Null until the answer arrives.
  std::shared_ptr<const Kestrix::ClientSDK::NetActionCallbackContext> RemoteResult;

  // Also false while there is no answer, so false alone does not prove success; RemoteResult has
  // to be set as well.
  bool HasError() const { return RemoteResult && RemoteResult->HasError(); }
  // Likewise 0 without an answer.
  int32_t ErrorCode() const { return RemoteResult ? RemoteResult->ErrorCode() : 0; }
  Kestrix::BaseGame::Nullable<std::string> DebugErrorMessage() const {
    return RemoteResult ? RemoteResult->DebugErrorMessage() : std::nullopt;
  }
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> ActionResult() const {
    return RemoteResult ? RemoteResult->ActionResult() : nullptr;
  }
  std::shared_ptr<Kestrix::ClientSDK::NetActionContext> context() const {
    return RemoteResult ? RemoteResult->ActionContext() : nullptr;
  }
  std::shared_ptr<Kestrix::BaseGame::BaseAction> ActionRequest() const {
    return RemoteResult ? RemoteResult->ActionRequest() : nullptr;
  }
};

}  // namespace Lanternfall
