#include "foundation/iap/IapSubscriptionTransaction.h"

#include <limits>

namespace Kestrix::BaseGame {

namespace {

// Times come from the server; a hostile value must not overflow into the past.
int64_t AddSaturated(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return sum;
}

bool StatusIs(const Nullable<std::string>& status, const char* text) { return status && *status == text; }

}  // namespace

int64_t IapSubscriptionTransaction::GetExpiresTime() const {
  if (!IsServerValidationFinished()) return AddSaturated(CreateTime, ServerValidationBufferTimeInSec);
  return ExpiresTime;
}

bool IapSubscriptionTransaction::IsServerValidationFinished() const { return Status && !Status->empty(); }

bool IapSubscriptionTransaction::IsServerValidationFailed() const {
  return StatusIs(Status, StatusWrong) || StatusIs(Status, StatusWrongReceipt);
}

bool IapSubscriptionTransaction::IsSubscriptionCancelled() const { return StatusIs(Status, StatusCancel); }

bool IapSubscriptionTransaction::IsSubscriptionStatusExpired() const { return StatusIs(Status, StatusExpired); }

bool IapSubscriptionTransaction::IsValidating() const { return ValidatedTime < ValidateTime; }

bool IapSubscriptionTransaction::IsExpired(int64_t nowServerTime) const {
  if (IsSubscriptionStatusExpired()) return true;
  if (GetExpiresTime() >= nowServerTime) return false;
  if (IsSubscriptionCancelled() || IsServerValidationFailed() || !AutoRenewing) return true;

  // A renewal is pending: allow one buffer past the running validation, or past
  // the expiry when the last validation ran before it and so may still extend it.
  int64_t deadline = 0;
  if (IsValidating()) {
    deadline = AddSaturated(ValidateTime, ServerValidationBufferTimeInSec);
  } else {
    if (ValidateTime >= ExpiresTime) return true;
    deadline = AddSaturated(ExpiresTime, ServerValidationBufferTimeInSec);
  }
  return nowServerTime >= deadline;
}

}  // namespace Kestrix::BaseGame
