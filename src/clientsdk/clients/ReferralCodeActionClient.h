#pragma once
#include <cstdint>
#include <string>

#include "clientsdk/worker/NetActionCallback.h"
#include "clientsdk/worker/RemoteActionClient.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::ClientSDK {

// Fetches the player's own referral code and caches it.
class ReferralCodeActionClient : public RemoteActionClient {
 public:
  explicit ReferralCodeActionClient(RemoteServiceActionWorker& worker) : RemoteActionClient(worker) {}

  // The code is cached before the caller's callback runs.
  void GetReferralCode(NetActionCallback callback);
  // None before the first connect, empty after every connect and disconnect.
  const Kestrix::BaseGame::Nullable<std::string>& ReferralCode() const { return referralCode; }

 protected:
  void OnConnect(int64_t) override { referralCode = std::string(); }
  void OnDisconnect(int64_t) override { referralCode = std::string(); }
  void OnUpdate(int64_t) override {}

 private:
  void OnGetReferralCode(const NetActionCallbackContext& context);

  Kestrix::BaseGame::Nullable<std::string> referralCode;
};

}  // namespace Kestrix::ClientSDK
