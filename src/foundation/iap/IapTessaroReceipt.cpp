/*
 * Builds the log text of a receipt, one labelled part per member.
 */
#include "foundation/iap/IapTessaroReceipt.h"

#include "foundation/iap/IapLogText.h"

namespace Kestrix::BaseGame {

std::string IapTessaroReceipt::ToLogString() const {
  using namespace IapLogText;
  // Only the purchase data goes through Hidden. The renewal data needs its own null test because
  // its status is read through the pointer.
  return "IapTessaroReceipt{id:" + Plain(id) + ", purchase_data:" + Hidden(purchaseData) +
         ", quantity:" + Plain(quantity) + ", transaction_id:" + Plain(transactionId) +
         ", vantorel_transaction_id:" + Plain(vantorelTransactionId) +
         ", renewal_data:" + (renewalData ? Plain(renewalData->status) : std::string("null")) + "}";
}

}  // namespace Kestrix::BaseGame
