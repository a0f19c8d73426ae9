/*
 * Offers account binding in two styles. The token query reports through separate success and
 * failure callbacks, kept in a context object until a static handler receives the reply. The other
 * requests take one general callback and also return a record pointer. The client has no data
 * members of its own, so each request is built from its arguments alone.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "clientsdk/worker/NetActionCallback.h"
#include "clientsdk/worker/NetActionContext.h"
#include "clientsdk/worker/RemoteActionClient.h"
#include "foundation/login/AccountServicePlatform.h"
#include "foundation/login/DevicePlatform.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::ClientSDK {

// Binds the profile to a platform account; attached by nobody in the game.
// Tokens and device ids are credentials and are never logged.
class AccountBindActionClient : public RemoteActionClient {
 public:
  using OnQueryBindTokenSuccess = std::function<void(const std::string& platformToken)>;
  using OnQueryBindTokenFailure = std::function<void(int errorCode)>;

  // Owns the callbacks while the query is under way, so whatever they capture by reference must
  // outlive the query.
  class QueryBindTokenContext : public NetActionContext {
   public:
    OnQueryBindTokenSuccess SuccessCallback;
    OnQueryBindTokenFailure FailureCallback;
  };

  using Result = std::shared_ptr<Kestrix::BaseGame::SerializableDataBase>;

  explicit AccountBindActionClient(RemoteServiceActionWorker& worker) : RemoteActionClient(worker) {}

  // Returns nothing, unlike the calls below; the outcome comes only through the callbacks, and an
  // empty one is skipped.
  void QueryBindToken(Kestrix::BaseGame::AccountServicePlatform platform, OnQueryBindTokenSuccess successCallback,
                      OnQueryBindTokenFailure failureCallback);
  Result BindBlank(Kestrix::BaseGame::AccountServicePlatform accountServicePlatform,
                   const std::string& accountServiceToken, const std::string& deviceId, bool unBindPreviousProfile,
                   NetActionCallback callback);
  Result BindExist(Kestrix::BaseGame::AccountServicePlatform accountServicePlatform,
                   const std::string& accountServiceToken, Kestrix::BaseGame::DevicePlatform devicePlatform,
                   const std::string& deviceId, NetActionCallback callback);
  Result BindNewProfile(Kestrix::BaseGame::AccountServicePlatform accountServicePlatform,
                        const std::string& accountServiceToken, Kestrix::BaseGame::DevicePlatform devicePlatform,
                        const std::string& deviceId, NetActionCallback callback);
  Result BindProfilePreview(Kestrix::BaseGame::AccountServicePlatform accountServicePlatform,
                            const std::string& accountServiceToken, NetActionCallback callback);
  Result BindQueryStatus(Kestrix::BaseGame::AccountServicePlatform accountServicePlatform,
                         const std::string& accountServiceToken, const std::string& displayName,
                         NetActionCallback callback);

 protected:
  // Empty because the client holds no session state to set up, clear or refresh.
  void OnConnect(int64_t) override {}
  void OnDisconnect(int64_t) override {}
  void OnUpdate(int64_t) override {}

 private:
  // Static, so the reply is handled without a pointer to the client; the callbacks it needs come
  // from the action's context.
  static void OnQueryBindToken(const NetActionCallbackContext& context);
};

}  // namespace Kestrix::ClientSDK
