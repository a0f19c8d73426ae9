#pragma once
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// One store's transaction of a subscription, as the server validated it.
class IapSubscriptionTransaction : public SerializableDataBase {
 public:
  static constexpr const char* StatusExpired = "KESTRIX_EXPIRED";
  static constexpr const char* StatusCancel = "CANCEL";
  static constexpr const char* StatusWrong = "WRONG";
  static constexpr const char* StatusWrongReceipt = "KESTRIX_WRONG_REC";

  // Grace while the server confirms a renewal; not serialized.
  int64_t ServerValidationBufferTimeInSec = 86400;

  Nullable<std::string> Status;
  bool AutoRenewing = false;
  Nullable<std::string> Store;
  Nullable<std::string> TransactionId;
  int64_t CreateTime = 0;
  int64_t PurchaseTime = 0;
  int64_t ExpiresTime = 0;
  int64_t ValidateTime = 0;
  int64_t ValidatedTime = 0;

  // CreateTime + buffer while the server has not validated yet, else ExpiresTime.
  int64_t GetExpiresTime() const;
  bool IsServerValidationFinished() const;
  bool IsServerValidationFailed() const;
  bool IsSubscriptionCancelled() const;
  bool IsSubscriptionStatusExpired() const;
  bool IsValidating() const;
  bool IsExpired(int64_t nowServerTime) const;
};

}  // namespace Kestrix::BaseGame
