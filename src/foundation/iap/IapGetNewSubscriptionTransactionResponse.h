/*
 * Carries a list of subscription updates, each with its own revision, bundle id and transaction.
 */
#pragma once
#include <memory>
#include <vector>

#include "foundation/iap/IapSubscriptionTransactionUpdate.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class IapGetNewSubscriptionTransactionResponse : public SerializableDataBase {
 public:
  // Starts as an empty list, yet it can be null too.
  Nullable<std::vector<std::shared_ptr<IapSubscriptionTransactionUpdate>>> Transactions =
      std::vector<std::shared_ptr<IapSubscriptionTransactionUpdate>>();
};

}  // namespace Kestrix::BaseGame
