#pragma once
#include <memory>
#include <string>

#include "foundation/iap/IapTessaroRenewStatus.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// The receipt-validation service's answer for one purchase.
class IapTessaroReceipt : public SerializableDataBase {
 public:
  Nullable<std::string> id;
  Nullable<std::string> purchaseData;
  Nullable<std::string> quantity;
  Nullable<std::string> transactionId;
  Nullable<std::string> vantorelTransactionId;
  // Filled by the sender just before the action is queued.
  std::shared_ptr<IapTessaroRenewStatus> renewalData;

  // Text for log lines; the purchase data carries the receipt and shows only its length.
  std::string ToLogString() const;
};

}  // namespace Kestrix::BaseGame
